# Delivery-note speed: listing 5,000 open order lines, a 300-line note, closing 300 lines.
add_executable(bench_delivery delivery_bench.cpp)
target_link_libraries(bench_delivery PRIVATE varendo_orders varendo_server SQLite::SQLite3 Qt6::Sql)
