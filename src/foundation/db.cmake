# Database link: statement layer, ODBC engine, connection pieces, data module, error handling, server settings.
target_sources(varendo_foundation PRIVATE
  db_query.h db_query.cpp
  odbc_engine.h odbc_engine.cpp
  connection_strings.h connection_strings.cpp
  workstation_info.h workstation_info.cpp
  data_liste_modul.h data_liste_modul.cpp
  error_handling.h error_handling.cpp
  connection_state.h connection_state.cpp
  statement_interrupt.h statement_interrupt.cpp
  server_settings.h server_settings.cpp
  name_lookup.h name_lookup.cpp
)
