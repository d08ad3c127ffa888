# The install tree: `cmake --install` into a fresh prefix, then the program
# and its manual page as a user finds them: man renders it, and mandoc's
# checker passes it where mandoc is installed.
tavik_find_tool(TAVIK_MAN man-db "the install tree and the manual page" man)
tavik_find_tool(TAVIK_MANDOC mandoc "the manual page's checker (mandoc -Tlint)" mandoc)
if(NOT TAVIK_MAN)
  return()
endif()
add_test(NAME install_and_manual
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/install_test)
set_tests_properties(install_and_manual PROPERTIES SKIP_RETURN_CODE 77)
