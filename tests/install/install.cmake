# The install tree: `cmake --install` into a fresh prefix, then the program
# and its manual page as a user finds them.
add_test(NAME install_and_manual
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/install_test)
set_tests_properties(install_and_manual PROPERTIES SKIP_RETURN_CODE 77)
