namespace varendo { int catalogueUiAnchor = 0; }
