# Program entry, single instance, login, password change, main window shell, update.
target_sources(varendo_app PRIVATE
  shell_rules.h shell_rules.cpp
  update_client.h update_client.cpp
  update_wizard.h update_wizard.cpp
  varendo_application.h varendo_application.cpp
  single_instance.h single_instance.cpp
  main_window.h main_window.cpp
  remote_support.h remote_support.cpp
  login_rules.h login_rules.cpp
  login_dialog.h login_dialog.cpp
  startup.h startup.cpp
  application_errors.h application_errors.cpp
  connection_indicator.h connection_indicator.cpp
  field_wiring.h field_wiring.cpp
)
target_link_libraries(varendo_app PUBLIC varendo_catalogue_ui) # the search work area
target_link_libraries(varendo_app PUBLIC varendo_links_ui varendo_reports_ui) # requests, links, field reports
