# Basket and order speed: opening a 300-line basket with its totals, sending a 300-line order.
add_executable(bench_orders orders_bench.cpp)
target_link_libraries(bench_orders PRIVATE varendo_orders_ui varendo_server SQLite::SQLite3 Qt6::Widgets)
# Order approval and transfer speed: totals of a 300-line order, its transfer, the approval list.
add_executable(bench_order_transfer order_transfer_bench.cpp)
target_link_libraries(bench_order_transfer PRIVATE varendo_orders varendo_server SQLite::SQLite3 Qt6::Sql)
# Quick order pad: 500 lines resolved through the client beside the bare look-ups; pad screen grab.
add_executable(bench_quick_order quick_order_bench.cpp)
target_link_libraries(bench_quick_order PRIVATE varendo_orders_ui varendo_server SQLite::SQLite3 Qt6::Widgets)
