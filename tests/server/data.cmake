# Schema and demo data of the embedded database.
varendo_add_test(NAME test_demo_data SOURCES test_demo_data.cpp LIBS varendo_server Qt6::Gui)
