# Embedded server core: dialect adapter and functions, sessions and logins, the verbatim statements,
# the varendo-db tool.
varendo_add_test(NAME test_tsql_dialect SOURCES test_tsql_dialect.cpp LIBS varendo_server)
varendo_add_test(NAME test_embedded_engine SOURCES test_embedded_engine.cpp LIBS varendo_server)
varendo_add_test(NAME test_client_statements SOURCES test_client_statements.cpp LIBS varendo_server)
varendo_add_test(NAME test_varendo_db SOURCES test_varendo_db.cpp LIBS varendo_server varendo_foundation)
add_dependencies(test_varendo_db varendo-db)
target_compile_definitions(test_varendo_db PRIVATE VARENDO_DB_PATH="$<TARGET_FILE:varendo-db>")
target_compile_definitions(test_client_statements PRIVATE VARENDO_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
