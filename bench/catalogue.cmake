# Quick-text search of the catalogue: client call beside the bare SQLite statements.
add_executable(bench_catalogue_search catalogue_search_bench.cpp)
target_link_libraries(bench_catalogue_search PRIVATE varendo_catalogue varendo_foundation_ui varendo_server
  SQLite::SQLite3 Qt6::Widgets)

# Screen grabs of the search page, product panel, picture viewer and supplier picker (offscreen).
add_executable(catalogue_screens catalogue_screens.cpp)
target_link_libraries(catalogue_screens PRIVATE varendo_catalogue_ui varendo_server Qt6::Widgets)

# Equivalents of a product: ap_MuadilStok beside the bare statement it runs.
add_executable(bench_equivalents equivalents_bench.cpp)
target_link_libraries(bench_equivalents PRIVATE varendo_catalogue_groups varendo_server SQLite::SQLite3)
