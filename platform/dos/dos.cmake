# TAVIK.EXE, the real MS-DOS program: the core and platform/dos as 16-bit
# real-mode code (needs a 386), linked to a flat image at offset 100h and
# put behind a 32-byte MZ header that the GNU assembler lays out
# (mzexe.S), so that g++ and binutils are all it takes.  It lands in the top
# of the build folder; `cmake --build <build> --target tavik_dos` makes it
# alone.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(STATUS "TAVIK.EXE needs g++ (-m16 and its inline assembly): not built with ${CMAKE_CXX_COMPILER_ID}")
  return()
endif()
enable_language(ASM)

include(${CMAKE_SOURCE_DIR}/realmode/image.cmake)

set(TAVIK_DOS_DIR ${CMAKE_SOURCE_DIR}/platform/dos)
set(TAVIK_EXE ${CMAKE_BINARY_DIR}/TAVIK.EXE)
# The DOS programs that the package carries in BIN\, each listed in its LSM.
set(TAVIK_DOS_PROGRAMS ${TAVIK_EXE})
# No flags of its own; the flat image goes behind the MZ header of mzexe.S.
tavik_dos_image(tavik_dos FILE ${TAVIK_EXE}
  SOURCES ${TAVIK_DOS_DIR}/start.S ${TAVIK_DOS_DIR}/entry.cpp ${TAVIK_DOS_DIR}/screen.cpp
    ${TAVIK_DOS_DIR}/keyboard.cpp ${TAVIK_DOS_DIR}/files.cpp ${TAVIK_DOS_DIR}/runtime.cpp ${TAVIK_CORE_SOURCES}
  LINKER_SCRIPT ${TAVIK_DOS_DIR}/tavik.ld
  HEADER ${TAVIK_DOS_DIR}/mzexe.S FLAT ${CMAKE_BINARY_DIR}/tavik.bin
  SIZE ${TAVIK_DOS_DIR}/size.cmake)

# The size of TAVIK.EXE, a build figure: printed when it is made, and again
# by a target that waits for every other one, as the last line of a full
# build.
function(tavik_dos_size_last)
  get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  add_custom_target(tavik_dos_size ALL
    COMMAND ${CMAKE_COMMAND} -DFILE=${TAVIK_EXE} -P ${TAVIK_DOS_DIR}/size.cmake
    VERBATIM)
  foreach(t ${targets})
    get_target_property(excluded ${t} EXCLUDE_FROM_ALL)
    if(NOT excluded)
      add_dependencies(tavik_dos_size ${t})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tavik_dos_size_last)

include(${TAVIK_DOS_DIR}/package.cmake)
# TAVIKDRV.COM, with the same compiler and assembler, into the package too.
include(${CMAKE_SOURCE_DIR}/tavikdrv/dos/tavikdrv.cmake)
include(${CMAKE_SOURCE_DIR}/tests/dos/dos_tests.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/tests/build/build.cmake OPTIONAL)
