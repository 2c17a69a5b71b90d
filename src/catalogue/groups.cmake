# Equivalence groups, complementary groups and search-word corrections: the statements and rules
# (varendo_catalogue_groups) and their dialogs (varendo_catalogue_groups_ui). They order through the
# basket's rules and writer, so they sit above the orders library.
add_library(varendo_catalogue_groups STATIC
  catalogue_groups.h catalogue_groups.cpp
)
target_include_directories(varendo_catalogue_groups PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(varendo_catalogue_groups PUBLIC varendo_orders varendo_catalogue varendo_foundation Qt6::Core Qt6::Sql)

add_library(varendo_catalogue_groups_ui STATIC
  group_dialogs.h group_dialogs.cpp
)
target_include_directories(varendo_catalogue_groups_ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(varendo_catalogue_groups_ui PUBLIC varendo_catalogue_groups varendo_catalogue_ui
  varendo_foundation_ui Qt6::Widgets)
