# Schema files and the demo-data generator of the embedded central database.
target_sources(varendo_server PRIVATE
  demo/demo_data.h
  demo/demo_data.cpp
  demo/demo_builder.h
  demo/demo_names.h
  demo/demo_random.h
  demo/demo_catalogue.cpp
  demo/demo_trade.cpp
  demo/demo_equivalents.h
  demo/demo_equivalents.cpp
  demo/demo_lists.cpp
  demo/demo_delivery.h
  demo/demo_delivery.cpp
  demo/demo_field.cpp
  demo/demo_pictures.h
  demo/demo_pictures.cpp
  demo/gif_writer.h
  demo/gif_writer.cpp
  demo/demo_messaging.h
  demo/demo_messaging.cpp
)

# Every schema file is compiled into the program and run in name order by createSchema().
file(GLOB VARENDO_SCHEMA_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
     ${CMAKE_CURRENT_SOURCE_DIR}/schema/*.sql)
qt_add_resources(varendo_server "varendo_schema"
  PREFIX "/varendo"
  FILES ${VARENDO_SCHEMA_FILES}
)
