# Catalogue procedures: product search, product row, lookups, hint texts, product detail.
varendo_server_procedures(catalogue_search procedures/catalogue_search.h procedures/catalogue_search.cpp)
varendo_server_procedures(catalogue_lookups procedures/catalogue_lookups.cpp)
varendo_server_procedures(equivalents procedures/search_corrections.h procedures/search_corrections.cpp
                          procedures/equivalents.cpp)
varendo_server_procedures(stock_lists procedures/stock_lists.h procedures/stock_lists.cpp)
