# Stock lists and the hourly watch-list check: client calls beside the bare SQLite statements.
add_executable(bench_lists lists_bench.cpp)
target_link_libraries(bench_lists PRIVATE varendo_catalogue_lists varendo_server SQLite::SQLite3 Qt6::Widgets)
