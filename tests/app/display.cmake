# The program on a machine without a display: virtual display shared through VNC and noVNC.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME test_virtual_display
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/test_virtual_display.py
            ${PROJECT_SOURCE_DIR}/scripts/virtual-display.sh $<TARGET_FILE:varendo>
            ${CMAKE_BINARY_DIR}/virtual-display-login.png)
  set_tests_properties(test_virtual_display PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)
endif()
