varendo_add_test(NAME test_shell SOURCES test_shell.cpp LIBS varendo_app)
