namespace varendo { int ordersUiAnchor = 0; }
