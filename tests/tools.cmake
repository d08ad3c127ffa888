# The tools of the tests are looked up, never required: a missing one
# leaves its tests out, and the programs are built all the same.  Each
# missing tool is noted with its Debian package; at the end of the
# configure step one message names them all, and the command that
# installs them and runs every test.

# tavik_tool_missing(PACKAGE WHAT): notes that the tests WHAT are left out
# for want of the Debian package PACKAGE; a package noted before keeps
# its first note.
function(tavik_tool_missing package what)
  get_property(noted GLOBAL PROPERTY TAVIK_MISSING_PACKAGES)
  if(package IN_LIST noted)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY TAVIK_MISSING_PACKAGES ${package})
  set_property(GLOBAL APPEND PROPERTY TAVIK_MISSING_TOOLS "${package}|${what}")
endfunction()

# tavik_find_tool(VAR PACKAGE WHAT NAMES...): find_program(VAR NAMES...),
# and the tool noted as missing where none of the names is found.
function(tavik_find_tool var package what)
  find_program(${var} NAMES ${ARGN})
  if(NOT ${var})
    tavik_tool_missing(${package} "${what}")
  endif()
endfunction()

# The one message, where anything is missing.
function(tavik_report_missing_tools)
  get_property(missing GLOBAL PROPERTY TAVIK_MISSING_TOOLS)
  if(NOT missing)
    return()
  endif()
  set(lines "")
  foreach(entry IN LISTS missing)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 package)
    list(GET entry 1 what)
    string(LENGTH "${package}" length)
    math(EXPR pad "14 - ${length}")
    if(pad LESS 1)
      set(pad 1)
    endif()
    string(REPEAT " " ${pad} gap)
    string(APPEND lines "  ${package}${gap}${what}\n")
  endforeach()
  message(NOTICE
    "\nThese Debian packages are not installed, so their tests are left out:\n"
    "${lines}"
    "The programs are built all the same.  To install the packages and run every test:\n"
    "  sh tests/setup-debian.sh && cmake --workflow --preset default && "
    "cmake --workflow --preset asan && cmake --workflow --preset fuzz\n")
endfunction()
