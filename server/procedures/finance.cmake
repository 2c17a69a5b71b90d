# Account and finance procedures: movements, statement, aging, overdue check, cheques, BA/BS, banks,
# points, previous year, region aging, visits, e-documents, stock movements per financial year.
varendo_server_procedures(finance procedures/finance.cpp)
