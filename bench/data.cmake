# Building the demo database at the benchmark scale: demo_build [scale] [--keep <file>]
add_executable(demo_build demo_build.cpp)
target_link_libraries(demo_build PRIVATE varendo_server)
