# The embedded web page and its browser library loaded on first use.
varendo_add_test(NAME test_web_page SOURCES test_web_page.cpp LIBS varendo_foundation_ui TIMEOUT 180 WEB_ENGINE)
