# TAVIK_SANITIZE=ON (the "asan" preset): the Linux program, the core and
# every test program are built with AddressSanitizer and
# UndefinedBehaviorSanitizer, stopping at the first fault.  The DOS
# program and its 16-bit check stay as they are: they have no run-time
# library for the sanitizers.
option(TAVIK_SANITIZE "Build the Linux program and the tests with ASan and UBSan" OFF)
if(NOT TAVIK_SANITIZE)
  return()
endif()

set(TAVIK_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
get_property(tavik_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
foreach(t ${tavik_targets})
  get_target_property(type ${t} TYPE)
  if(t MATCHES "dos|fuzz" OR NOT type MATCHES "EXECUTABLE|STATIC_LIBRARY")
    continue()
  endif()
  target_compile_options(${t} PRIVATE ${TAVIK_SANITIZER_FLAGS})
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${t} PRIVATE ${TAVIK_SANITIZER_FLAGS})
  endif()
  list(APPEND tavik_sanitized ${t})
endforeach()
message(STATUS "Sanitized: ${tavik_sanitized}")
