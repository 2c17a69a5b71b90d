# The embedded web pages: one view class in the program, the browser itself in a library loaded on
# first use (varendo-webview.so beside the program), so the program neither links nor starts Qt
# WebEngine until a web page is shown, and runs without it.
target_sources(varendo_foundation_ui PRIVATE
  web_view_backend.h
  web_page.h web_page.cpp
)
target_compile_definitions(varendo_foundation_ui PRIVATE VARENDO_WEBVIEW_BUILD_DIR="${CMAKE_BINARY_DIR}/bin")
if(VARENDO_WITH_WEBENGINE)
  add_library(varendo_webview MODULE webengine/webengine_backend.cpp web_view_backend.h)
  target_include_directories(varendo_webview PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(varendo_webview PRIVATE Qt6::WebEngineWidgets)
  set_target_properties(varendo_webview PROPERTIES PREFIX "" OUTPUT_NAME "varendo-webview"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  # Built whenever something that can show a web page is.
  add_dependencies(varendo_foundation_ui varendo_webview)
endif()
