# TAVIKDRV.COM, the resident key driver: tavikdrv/ (the sequence parser and
# the reassignments) and tavikdrv/dos/ as 16-bit real-mode code with the
# DOS flags, linked to a flat .COM image at offset 100h.  It lands in the
# top of the build folder beside TAVIK.EXE; `cmake --build <build> --target
# tavikdrv_dos` makes it alone.  Included from platform/dos/dos.cmake,
# which has checked for g++ and the GNU assembler: built where TAVIK.EXE is.

set(TAVIKDRV_DOS_DIR ${CMAKE_SOURCE_DIR}/tavikdrv/dos)
set(TAVIKDRV_COM ${CMAKE_BINARY_DIR}/TAVIKDRV.COM)
# Its own flags: loops are not made memset or memcpy calls (it has only
# the string move of entry.S, for the room's moves); no jump tables and no partial inlining (smaller code);
# variables that start at zero keep that zero in the file, which the
# start-up code copies down with the code (nothing clears the .bss).  The
# file holds the sections below; the linker may not check for overlaps,
# as the variables and the reassignments lie over the start-up code.  The
# frames and calls that the compiler reports (a .ci file beside each
# object) bound its stack: stack.cmake prints the bound beside the size,
# and fails the build when it passes StackSize less InterruptRoom, the
# room kept for the interrupts taken meanwhile (tavikdrv.ld).
tavik_dos_image(tavikdrv_dos FILE ${TAVIKDRV_COM}
  SOURCES ${TAVIKDRV_DOS_DIR}/entry.S ${TAVIKDRV_DOS_DIR}/install.cpp ${TAVIKDRV_SOURCES}
  LINKER_SCRIPT ${TAVIKDRV_DOS_DIR}/tavikdrv.ld
  SECTIONS .start .resident .transient
  CXX_FLAGS -fno-tree-loop-distribute-patterns -fno-jump-tables -fno-partial-inlining -fno-zero-initialized-in-bss
            -fcallgraph-info=su
  LINK_FLAGS -Wl,--no-check-sections
  SIZE ${TAVIKDRV_DOS_DIR}/size.cmake ${TAVIKDRV_DOS_DIR}/stack.cmake)
# In BIN\ of TAVIK.ZIP, and listed in its LSM.
if(TARGET tavik_dos_package)
  list(APPEND TAVIK_DOS_PROGRAMS ${TAVIKDRV_COM})
  add_dependencies(tavik_dos_package tavikdrv_dos)
endif()

if(TAVIK_TESTS)
  # The stack bound's check over graphs of its own: it sums, and it fails.
  add_test(NAME tavikdrv_stack_bound
    COMMAND ${CMAKE_COMMAND} -DSCRIPT=${TAVIKDRV_DOS_DIR}/stack.cmake -DWORK=${CMAKE_BINARY_DIR}/tavikdrv_stack_bound
            -DELF=$<TARGET_FILE:tavikdrv_dos_elf> -DNM=${CMAKE_NM} -P ${CMAKE_SOURCE_DIR}/tests/tavikdrv/stack_bound_test.cmake)
  # The README and the manuals give the resident size rounded up to KB; this
  # test sees that they give the build's.
  add_test(NAME tavikdrv_resident_documented
    COMMAND ${CMAKE_COMMAND} -DFILE=${TAVIKDRV_COM} -DELF=$<TARGET_FILE:tavikdrv_dos_elf> -DNM=${CMAKE_NM}
            "-DDOCS=${CMAKE_SOURCE_DIR}/README.md$<SEMICOLON>${CMAKE_SOURCE_DIR}/docs/TAVIK.TXT$<SEMICOLON>${CMAKE_SOURCE_DIR}/docs/tavik.1"
            -P ${TAVIKDRV_DOS_DIR}/size.cmake)
endif()
