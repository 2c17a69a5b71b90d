namespace varendo { int appAnchor = 0; }
