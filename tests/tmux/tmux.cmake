# The end-to-end tests of the Linux program in a real terminal (tmux), one
# CTest test per case so that they run side by side.
tavik_find_tool(TAVIK_TMUX tmux "the Linux program in a real terminal" tmux)
if(NOT TAVIK_TMUX)
  return()
endif()
set(TAVIK_TMUX_CASES
  configure f1_warning escape_and_alt terminal_types runtime_error
  initialize initialize_configure
  break_key_prompt break_warning break_command break_save break_set
  break_initialize_sure break_initialize_configure
  sigterm sighup sigint sigsegv sigtstp)
foreach(case IN LISTS TAVIK_TMUX_CASES)
  add_test(NAME tmux.${case}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tmux_test.sh $<TARGET_FILE:tavik> ${case})
  set_tests_properties(tmux.${case} PROPERTIES TIMEOUT 60)
endforeach()
