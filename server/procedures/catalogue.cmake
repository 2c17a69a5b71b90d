# Catalogue procedures: product search, product row, lookups, hint texts, product detail.
varendo_server_procedures(catalogue_search procedures/catalogue_search.h procedures/catalogue_search.cpp)
varendo_server_procedures(catalogue_lookups procedures/catalogue_lookups.cpp)
