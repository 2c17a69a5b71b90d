# Lookup dialogs, base form, error report.
target_sources(varendo_app PRIVATE
  lookup_search.h lookup_search.cpp
  base_form.h base_form.cpp
  lookup_dialog.h lookup_dialog.cpp
  error_report.h error_report.cpp
  error_report_dialog.h error_report_dialog.cpp
  mail_sender.h mail_sender.cpp
)
# Equivalents, complementary groups and search-word corrections: the dialogs and their wiring.
target_sources(varendo_app PRIVATE
  robot_dialog.h robot_dialog.cpp
  catalogue_groups_host.h catalogue_groups_host.cpp
)
target_link_libraries(varendo_app PUBLIC varendo_catalogue_groups_ui)
