# Prints the size of TAVIKDRV.COM and of its resident part (PSP, code,
# reassignments and stack), build figures.
file(SIZE ${FILE} size)
message(STATUS "TAVIKDRV.COM: ${size} bytes at ${FILE}")
if(ELF AND NM)
  execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols)
  string(REGEX MATCH "([0-9a-f]+) [A-Za-z] __resident_end" found "${symbols}")
  if(found)
    math(EXPR resident "((0x${CMAKE_MATCH_1} + 15) / 16) * 16" OUTPUT_FORMAT DECIMAL)
    message(STATUS "TAVIKDRV resident: ${resident} bytes (PSP included, environment freed)")
  endif()
endif()
