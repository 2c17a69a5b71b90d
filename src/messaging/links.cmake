# Requests and links: varendo_links (rules and server calls), varendo_links_ui (dialogs and pages).
add_library(varendo_links STATIC
  requests.h requests.cpp
)
target_include_directories(varendo_links PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(varendo_links PUBLIC varendo_foundation Qt6::Core Qt6::Sql)

add_library(varendo_links_ui STATIC
  request_dialogs.h request_dialogs.cpp
  link_pages.h link_pages.cpp
)
target_include_directories(varendo_links_ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(varendo_links_ui PUBLIC varendo_links varendo_finance_ui varendo_foundation_ui Qt6::Widgets)
