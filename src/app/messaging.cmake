# The main window's banner strips, messages, alerts, news line and salesperson notices.
target_sources(varendo_app PRIVATE messaging_wiring.h messaging_wiring.cpp)
target_link_libraries(varendo_app PUBLIC varendo_messaging_ui)
