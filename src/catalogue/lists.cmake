# Column settings, watch list and the ready-made stock lists (pages and dialogs with their rules).
# The watch list writes basket lines, so this part sits on the orders logic.
add_library(varendo_catalogue_lists STATIC
  column_settings.h column_settings.cpp
  watch_list.h watch_list.cpp
  stock_lists.h stock_lists.cpp
)
target_include_directories(varendo_catalogue_lists PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(varendo_catalogue_lists PUBLIC varendo_catalogue_ui varendo_orders Qt6::Widgets)
