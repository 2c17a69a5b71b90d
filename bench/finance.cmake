# Account speed: movements of a customer with 10,000 movements, a 1,000-row statement as PDF.
add_executable(bench_finance finance_bench.cpp)
target_link_libraries(bench_finance PRIVATE varendo_finance_ui varendo_server SQLite::SQLite3 Qt6::Widgets Qt6::PrintSupport)
