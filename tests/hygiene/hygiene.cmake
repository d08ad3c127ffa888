# Source hygiene, as tests of the suite (label "hygiene"):
#   source_layout  every include goes down the stack of folders
#   source_format  every C++ source laid out as .clang-format says
#   source_tidy    clang-tidy with the checks of .clang-tidy, over the
#                  build's compile_commands.json
# source_format and source_tidy are left out where their tool is not
# installed; source_layout needs only the shell.
add_test(NAME source_layout COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/layout.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(source_layout PROPERTIES LABELS hygiene TIMEOUT 60)
# The scripts find the tools themselves, as find_tool.sh says; here they
# are looked up only to leave the test out where the tool is missing.
tavik_find_tool(TAVIK_CLANG_FORMAT clang-format "source_format, the layout of the sources" clang-format-14 clang-format)
if(TAVIK_CLANG_FORMAT)
  add_test(NAME source_format
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/source_format.sh ${CMAKE_SOURCE_DIR})
  set_tests_properties(source_format PROPERTIES LABELS hygiene SKIP_RETURN_CODE 77 TIMEOUT 60)
endif()
tavik_find_tool(TAVIK_CLANG_TIDY clang-tidy "source_tidy, the static checks of the sources" clang-tidy-14 clang-tidy)
if(TAVIK_CLANG_TIDY)
  add_test(NAME source_tidy
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/source_tidy.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${CMAKE_COMMAND})
  # It keeps both cores busy for a few minutes: alone, so that the tests
  # that wait on a terminal or on DOSBox are not starved.
  set_tests_properties(source_tidy PROPERTIES LABELS hygiene SKIP_RETURN_CODE 77 TIMEOUT 900 RUN_SERIAL TRUE)
endif()
