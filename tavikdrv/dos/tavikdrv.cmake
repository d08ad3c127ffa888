# TAVIKDRV.COM, the resident key driver: tavikdrv/ (the sequence parser and
# the reassignments) and tavikdrv/dos/ as 16-bit real-mode code with the
# DOS flags, linked to a flat .COM image at offset 100h.  It lands in the
# top of the build folder beside TAVIK.EXE; `cmake --build <build> --target
# tavikdrv_dos` makes it alone.  Included from platform/dos/dos.cmake,
# which has checked for g++ and the GNU assembler: built where TAVIK.EXE is.

set(TAVIKDRV_DOS_DIR ${CMAKE_SOURCE_DIR}/tavikdrv/dos)
set(TAVIKDRV_LINKER_SCRIPT ${TAVIKDRV_DOS_DIR}/tavikdrv.ld)
add_executable(tavikdrv_dos_elf ${TAVIKDRV_DOS_DIR}/entry.S ${TAVIKDRV_DOS_DIR}/install.cpp ${TAVIKDRV_SOURCES})
target_include_directories(tavikdrv_dos_elf PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(tavikdrv_dos_elf PRIVATE
  $<$<COMPILE_LANGUAGE:CXX>:${TAVIK_DOS_FLAGS} -ffunction-sections -fdata-sections -mregparm=3
    -mpreferred-stack-boundary=2 -fno-tree-loop-distribute-patterns -malign-data=abi
    -fomit-frame-pointer -fno-jump-tables -fno-partial-inlining
    -fno-zero-initialized-in-bss>
  $<$<COMPILE_LANGUAGE:ASM>:-m16>)
target_link_options(tavikdrv_dos_elf PRIVATE -m16 -nostdlib -static -no-pie
  -Wl,-T,${TAVIKDRV_LINKER_SCRIPT} -Wl,--gc-sections -Wl,--build-id=none -Wl,--no-warn-rwx-segments -Wl,--no-check-sections)
set_target_properties(tavikdrv_dos_elf PROPERTIES
  POSITION_INDEPENDENT_CODE OFF
  LINK_DEPENDS ${TAVIKDRV_LINKER_SCRIPT}
  OUTPUT_NAME tavikdrv_dos.elf
  SUFFIX "")

set(TAVIKDRV_COM ${CMAKE_BINARY_DIR}/TAVIKDRV.COM)
add_custom_command(
  OUTPUT ${TAVIKDRV_COM}
  COMMAND ${CMAKE_OBJCOPY} -O binary -j .start -j .resident -j .transient $<TARGET_FILE:tavikdrv_dos_elf> ${TAVIKDRV_COM}
  COMMAND ${CMAKE_COMMAND} -DFILE=${TAVIKDRV_COM} -DELF=$<TARGET_FILE:tavikdrv_dos_elf> -DNM=${CMAKE_NM}
          -P ${TAVIKDRV_DOS_DIR}/size.cmake
  DEPENDS tavikdrv_dos_elf ${TAVIKDRV_DOS_DIR}/size.cmake
  COMMENT "TAVIKDRV.COM")
add_custom_target(tavikdrv_dos ALL DEPENDS ${TAVIKDRV_COM})
# In BIN\ of TAVIK.ZIP, and listed in its LSM.
if(TARGET tavik_dos_package)
  list(APPEND TAVIK_DOS_PROGRAMS ${TAVIKDRV_COM})
  add_dependencies(tavik_dos_package tavikdrv_dos)
endif()

# The README and the manuals give the resident size rounded up to KB; this
# test sees that they give the build's.
if(TAVIK_TESTS)
  add_test(NAME tavikdrv_resident_documented
    COMMAND ${CMAKE_COMMAND} -DFILE=${TAVIKDRV_COM} -DELF=$<TARGET_FILE:tavikdrv_dos_elf> -DNM=${CMAKE_NM}
            "-DDOCS=${CMAKE_SOURCE_DIR}/README.md$<SEMICOLON>${CMAKE_SOURCE_DIR}/docs/TAVIK.TXT$<SEMICOLON>${CMAKE_SOURCE_DIR}/docs/tavik.1"
            -P ${TAVIKDRV_DOS_DIR}/size.cmake)
endif()
