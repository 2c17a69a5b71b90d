# Banner fetches on their own links beside a search on the main thread; the main thread's longest gap.
add_executable(bench_banners banners_bench.cpp)
target_link_libraries(bench_banners PRIVATE varendo_messaging varendo_catalogue varendo_server SQLite::SQLite3 Qt6::Widgets)
