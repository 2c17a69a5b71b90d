# Lookup dialogs, base form, error report.
target_sources(varendo_app PRIVATE
  lookup_search.h lookup_search.cpp
)
