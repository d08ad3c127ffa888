# Prints the size of TAVIKDRV.COM and of the memory it keeps resident
# (its PSP's first bytes, code, reassignments and stack, and the 16-byte
# header of the memory block: what the free memory shrinks by), build
# figures.
#
# Given DOCS, a list of texts, it checks instead that each gives the
# resident size in whole KB as the build has it, rounded up ("It keeps
# 5 KB", in bold or not), and fails naming every text that does not: the
# texts carry the rounded figure, so that only a change across a KB
# needs new words there.
file(SIZE ${FILE} size)
message(STATUS "TAVIKDRV.COM: ${size} bytes at ${FILE}")
if(NOT ELF OR NOT NM)
  return()
endif()
execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols)
string(REGEX MATCH "([0-9a-f]+) [A-Za-z] __resident_end" found "${symbols}")
if(NOT found)
  if(DOCS)
    message(FATAL_ERROR "no __resident_end in ${ELF}: the resident size is unknown")
  endif()
  return()
endif()
math(EXPR resident "((0x${CMAKE_MATCH_1} + 15) / 16) * 16 + 16" OUTPUT_FORMAT DECIMAL)
message(STATUS "TAVIKDRV resident: ${resident} bytes (goal: 5376 or less)")
if(NOT DOCS)
  return()
endif()

math(EXPR kb "(${resident} + 1023) / 1024")
set(wrong "")
foreach(doc IN LISTS DOCS)
  file(READ ${doc} text)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  string(REGEX MATCHALL "keeps \\**[0-9]+ KB" figures "${text}")
  if(NOT figures)
    list(APPEND wrong "${doc} (no \"keeps N KB\")")
  endif()
  foreach(figure IN LISTS figures)
    string(REGEX REPLACE "[^0-9]" "" given "${figure}")
    if(NOT given EQUAL kb)
      list(APPEND wrong "${doc} (${given} KB)")
    endif()
  endforeach()
endforeach()
if(wrong)
  list(JOIN wrong ", " wrong)
  message(FATAL_ERROR "TAVIKDRV keeps ${resident} bytes, ${kb} KB rounded up; these say otherwise: ${wrong}")
endif()
list(JOIN DOCS ", " docs)
message(STATUS "TAVIKDRV keeps ${kb} KB, as built and as ${docs} say")
