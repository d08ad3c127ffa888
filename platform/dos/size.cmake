# Prints the size of the built DOS program, a build figure.
file(SIZE ${FILE} size)
math(EXPR kib "(${size} + 1023) / 1024")
message(STATUS "TAVIK.EXE: ${size} bytes (${kib} KB) at ${FILE} (goal: 12288 or less)")
