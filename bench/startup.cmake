# Start-up time and memory as whole processes under Xvfb beside a bare Qt dialog; a working session
# (login, large search result); spreadsheet export beside bare libxlsxwriter (run by hand, see README).
add_executable(bench_bare_dialog bare_dialog.cpp)
target_link_libraries(bench_bare_dialog PRIVATE Qt6::Widgets)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
add_executable(bench_startup startup_bench.cpp)
target_link_libraries(bench_startup PRIVATE varendo_foundation PkgConfig::XCB)
add_dependencies(bench_startup bench_bare_dialog varendo)
add_executable(bench_session session_bench.cpp)
target_link_libraries(bench_session PRIVATE varendo_app varendo_server)
add_executable(bench_export export_bench.cpp)
target_link_libraries(bench_export PRIVATE varendo_foundation_ui varendo_server PkgConfig::XLSXWRITER)
