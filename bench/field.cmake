# Salesperson report speed: every report on the scale-10 database beside its bare statements.
add_executable(bench_field_reports field_reports_bench.cpp)
target_link_libraries(bench_field_reports PRIVATE varendo_reports varendo_server SQLite::SQLite3 Qt6::Core)
