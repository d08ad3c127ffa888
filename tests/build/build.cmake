# A copy of the project configured without GoogleTest, as on a machine
# without the test packages, builds the programs: tavik, and the DOS
# programs through the package, which waits for each of them.  Made at the
# end, so that every DOS program is known.
if(NOT TAVIK_TESTS)
  return()
endif()
function(tavik_build_without_gtest_test)
  add_test(NAME build_without_gtest
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/build/without_gtest.sh ${CMAKE_SOURCE_DIR}
            ${CMAKE_BINARY_DIR}/without_gtest ${CMAKE_COMMAND} "${CMAKE_BUILD_TYPE}" ${TAVIK_DOS_PROGRAMS})
  set_tests_properties(build_without_gtest PROPERTIES TIMEOUT 300)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tavik_build_without_gtest_test)

# The sources that TAVIK.ZIP ships, unpacked, configured, built and tested
# (every test but the static analyser and DOSBox-X): tests/build/shipped.sh
# says what it covers.  Half a minute or so; the sanitizer preset leaves it
# out (label shipped), since it builds the default preset all the same.
add_test(NAME shipped_sources
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/build/shipped.sh ${TAVIK_ZIP} ${CMAKE_BINARY_DIR}/shipped
          ${CMAKE_COMMAND} ${CMAKE_CTEST_COMMAND} "${TAVIK_ZIPTOOL}")
set_tests_properties(shipped_sources PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 LABELS shipped)
