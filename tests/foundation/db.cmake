# Database link: statement layer, ODBC link, data module, error handling, server settings.
varendo_add_test(NAME test_db_link SOURCES test_db_link.cpp fixture_engine.h LIBS varendo_foundation Qt6::Network)
varendo_add_test(NAME test_data_liste_modul SOURCES test_data_liste_modul.cpp fixture_engine.h LIBS varendo_foundation Qt6::Network)
varendo_add_test(NAME test_error_handling SOURCES test_error_handling.cpp LIBS varendo_foundation)
varendo_add_test(NAME test_server_settings SOURCES test_server_settings.cpp fixture_engine.h LIBS varendo_foundation)
varendo_add_test(NAME test_login_embedded SOURCES test_login_embedded.cpp LIBS varendo_foundation varendo_server)
