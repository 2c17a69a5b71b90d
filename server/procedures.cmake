# Procedures of the subsystems, one list per subsystem.
include(procedures/catalogue.cmake)
include(procedures/orders.cmake)
include(procedures/finance.cmake)
include(procedures/presentation.cmake)
include(procedures/field.cmake)
