# target_sources(varendo_app PRIVATE ...)
