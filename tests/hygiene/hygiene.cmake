# Source hygiene, as tests of the suite (label "hygiene"):
#   source_format  every C++ source laid out as .clang-format says
#   source_tidy    clang-tidy with the checks of .clang-tidy, over the
#                  build's compile_commands.json
# Each is skipped (status 77) where its tool is not installed.
add_test(NAME source_format
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/source_format.sh ${CMAKE_SOURCE_DIR})
add_test(NAME source_tidy
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/source_tidy.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${CMAKE_COMMAND})
set_tests_properties(source_format PROPERTIES LABELS hygiene SKIP_RETURN_CODE 77 TIMEOUT 60)
# It keeps both cores busy for a few minutes: alone, so that the tests
# that wait on a terminal or on DOSBox are not starved.
set_tests_properties(source_tidy PROPERTIES LABELS hygiene SKIP_RETURN_CODE 77 TIMEOUT 900 RUN_SERIAL TRUE)
