varendo_add_test(NAME test_shell SOURCES test_shell.cpp LIBS varendo_app TIMEOUT 180)
varendo_add_test(NAME test_startup SOURCES test_startup.cpp LIBS varendo_app varendo_server TIMEOUT 180)
varendo_add_test(NAME test_integration SOURCES test_integration.cpp LIBS varendo_app varendo_server TIMEOUT 300)
varendo_add_test(NAME test_journeys SOURCES test_journeys.cpp LIBS varendo_app varendo_server TIMEOUT 300)
