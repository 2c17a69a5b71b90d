namespace varendo { int catalogueAnchor = 0; }
