# varendo_server_procedures(<group> procedures/<file>.cpp ...) for the basket and order procedures
