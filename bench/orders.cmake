# Basket and order speed: opening a 300-line basket with its totals, sending a 300-line order.
add_executable(bench_orders orders_bench.cpp)
target_link_libraries(bench_orders PRIVATE varendo_orders_ui varendo_server SQLite::SQLite3 Qt6::Widgets)
