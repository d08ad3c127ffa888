# The end-to-end tests of the Linux program in a real terminal (tmux), one
# CTest test per case so that they run side by side.
tavik_find_tool(TAVIK_TMUX tmux "the Linux program in a real terminal" tmux)
if(NOT TAVIK_TMUX)
  return()
endif()
# The cases are the script's functions case_NAME, found in it here.
set(TAVIK_TMUX_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/tmux_test.sh)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TAVIK_TMUX_SCRIPT})
file(STRINGS ${TAVIK_TMUX_SCRIPT} TAVIK_TMUX_CASES REGEX "^case_[a-z0-9_]+\\(\\)")
list(TRANSFORM TAVIK_TMUX_CASES REPLACE "^case_([a-z0-9_]+)\\(\\).*" "\\1")
foreach(case IN LISTS TAVIK_TMUX_CASES)
  add_test(NAME tmux.${case}
    COMMAND bash ${TAVIK_TMUX_SCRIPT} $<TARGET_FILE:tavik> ${case})
  set_tests_properties(tmux.${case} PROPERTIES TIMEOUT 60)
endforeach()
