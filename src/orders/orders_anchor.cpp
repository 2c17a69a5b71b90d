namespace varendo { int ordersAnchor = 0; }
