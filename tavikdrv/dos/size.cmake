# Prints the size of TAVIKDRV.COM and of the memory it keeps resident
# (its PSP's first bytes, code, reassignments and stack, and the 16-byte
# header of the memory block: what the free memory shrinks by), build
# figures.
file(SIZE ${FILE} size)
message(STATUS "TAVIKDRV.COM: ${size} bytes at ${FILE}")
if(ELF AND NM)
  execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols)
  string(REGEX MATCH "([0-9a-f]+) [A-Za-z] __resident_end" found "${symbols}")
  if(found)
    math(EXPR resident "((0x${CMAKE_MATCH_1} + 15) / 16) * 16 + 16" OUTPUT_FORMAT DECIMAL)
    message(STATUS "TAVIKDRV resident: ${resident} bytes (goal: 5120 or less)")
  endif()
endif()
