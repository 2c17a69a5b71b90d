# Shared grid component, display formats, spreadsheet export.
target_sources(varendo_foundation PRIVATE
  display_format.h display_format.cpp
  grid_summary.h grid_summary.cpp
)
target_sources(varendo_foundation_ui PRIVATE
  grid_model.h grid_model.cpp
  data_grid.h data_grid.cpp
  grid_export.h grid_export.cpp
  xlsx_runtime.h xlsx_runtime.cpp
)
