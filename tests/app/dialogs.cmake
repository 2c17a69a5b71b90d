# Lookup dialogs, base form, error report.
varendo_add_test(NAME test_lookup_search SOURCES test_lookup_search.cpp lookup_test_engine.h
  LIBS varendo_app SQLite::SQLite3)
varendo_add_test(NAME test_lookup_dialog SOURCES test_lookup_dialog.cpp lookup_test_engine.h
  LIBS varendo_app SQLite::SQLite3)
varendo_add_test(NAME test_base_form SOURCES test_base_form.cpp lookup_test_engine.h
  LIBS varendo_app SQLite::SQLite3)
varendo_add_test(NAME test_error_report SOURCES test_error_report.cpp smtp_listener.h
  LIBS varendo_app Qt6::Network)
varendo_add_test(NAME test_error_report_dialog SOURCES test_error_report_dialog.cpp smtp_listener.h
  LIBS varendo_app Qt6::Network)
varendo_add_test(NAME test_lookup_server SOURCES test_lookup_server.cpp
  LIBS varendo_app varendo_server)
varendo_add_test(NAME test_group_dialogs SOURCES test_group_dialogs.cpp ../catalogue/catalogue_fixture.h
  LIBS varendo_app varendo_server)
