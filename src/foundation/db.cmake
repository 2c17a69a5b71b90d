# target_sources(varendo_foundation PRIVATE ...) / target_sources(varendo_foundation_ui PRIVATE ...)
