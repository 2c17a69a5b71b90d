# Salesperson and staff reports, online customers, the customer's brand analysis and return requests.
varendo_server_procedures(field_reports procedures/field_reports.cpp)
