namespace varendo { int serverAnchor = 0; }
