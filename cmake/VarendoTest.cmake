# varendo_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [TIMEOUT <s>] [WEB_ENGINE])
# One QtTest executable per unit, registered with CTest and run without a display.
# WEB_ENGINE marks a test that shows a web page (and so loads Qt WebEngine): see below.
function(varendo_add_test)
  cmake_parse_arguments(T "WEB_ENGINE" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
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
    set(asan "detect_leaks=0:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0:suppressions=${san}/asan.supp")
    if(T_WEB_ENGINE)
      # Qt WebEngine's own library (Debian's libQt6WebEngineCore, not built by us) frees one of its
      # objects with a sized delete of the wrong size when a web page is destroyed
      # (~WebContentsAdapter). This runtime cannot suppress that kind of report by library name
      # (asan.supp says why), so the check is off in the few tests that show a web page, and
      # only there. A test that starts showing a web page and fails in the sanitizer suite with
      # "new-delete-type-mismatch" under ~WebContentsAdapter (libQt6WebEngineCore) needs the flag.
      string(APPEND asan ":new_delete_type_mismatch=0")
    endif()
    list(APPEND env "ASAN_OPTIONS=${asan}"
      "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=${san}/ubsan.supp")
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 4")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}")
endfunction()
