# target_sources(varendo_server PRIVATE ...)
