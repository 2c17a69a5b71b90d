# Basket and order procedures: basket listing and totals, deleting and moving lines, payment
# redirection and requests, the order write, shipping types, card receipts; order tracking, the
# approval list and the order detail lines.
varendo_server_procedures(orders
  procedures/basket_pricing.h procedures/basket_pricing.cpp
  procedures/orders.cpp)
varendo_server_procedures(order_tracking procedures/order_tracking.cpp)
varendo_server_procedures(order_balance procedures/order_balance.cpp)
