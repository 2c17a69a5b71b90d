# Requests and links: the request and return writes, the address rule, the link forms, the dialogs.
varendo_add_test(NAME test_requests SOURCES test_requests.cpp
                 LIBS varendo_links_ui varendo_server TIMEOUT 180)
