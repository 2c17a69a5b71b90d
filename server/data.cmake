# Schema files and the demo-data generator.
target_sources(varendo_server PRIVATE
  demo/demo_data.h
  demo/demo_data.cpp
)
