# Embedded server core: dialect adapter, procedure dispatch, login round trip (run by hand).
add_executable(bench_server_core bench_server_core.cpp)
target_link_libraries(bench_server_core PRIVATE varendo_server Qt6::Core Qt6::Sql SQLite::SQLite3)
target_compile_definitions(bench_server_core PRIVATE VARENDO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
