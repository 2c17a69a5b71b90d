# Banners, footer, pop-up messages, card-payment notices, scrolling texts, salesperson notices.
varendo_server_procedures(presentation procedures/presentation.cpp)
