# varendo_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [TIMEOUT <s>])
# One QtTest executable per unit, registered with CTest and run without a display.
function(varendo_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set(env "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;VARENDO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(VARENDO_SANITIZE)
    # Every report fails the test; leak checks stay off (Qt and its plug-ins keep allocations for
    # the life of the process). The suppressions name only code that is not ours.
    set(san "${PROJECT_SOURCE_DIR}/cmake/sanitizers")
    list(APPEND env
      "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0:suppressions=${san}/asan.supp"
      "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=${san}/ubsan.supp")
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 4")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}")
endfunction()
