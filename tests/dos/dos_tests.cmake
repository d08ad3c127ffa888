# The DOSBox end-to-end test of TAVIK.EXE: KEYRUN.COM, the helper that runs
# it with placed keys, and the runner, one CTest test.  Skipped (status 77)
# where dosbox is not installed.
if(NOT TAVIK_TESTS)
  return()
endif()

set(TAVIK_KEYRUN ${CMAKE_CURRENT_BINARY_DIR}/KEYRUN.COM)
add_custom_command(
  OUTPUT ${TAVIK_KEYRUN}
  COMMAND ${TAVIK_NASM} -f bin -o ${TAVIK_KEYRUN} ${CMAKE_SOURCE_DIR}/tests/dos/keyrun.asm
  DEPENDS ${CMAKE_SOURCE_DIR}/tests/dos/keyrun.asm
  COMMENT "KEYRUN.COM")
add_custom_target(tavik_dos_keyrun ALL DEPENDS ${TAVIK_KEYRUN})

add_executable(tavik_dos_tests ${CMAKE_SOURCE_DIR}/tests/dos/dos_test.cpp)
target_link_libraries(tavik_dos_tests PRIVATE GTest::gtest)
target_compile_definitions(tavik_dos_tests PRIVATE
  TAVIK_EXE_PATH="${TAVIK_EXE}"
  TAVIK_DOS_BIN="${CMAKE_BINARY_DIR}/tavik.bin"
  TAVIK_DOS_ELF="$<TARGET_FILE:tavik_dos_elf>"
  TAVIK_NM="${CMAKE_NM}"
  KEYRUN_PATH="${TAVIK_KEYRUN}"
  TAVIK_DOS_WORK="${CMAKE_CURRENT_BINARY_DIR}/dos_e2e")
add_dependencies(tavik_dos_tests tavik_dos tavik_dos_keyrun)
add_test(NAME dos_end_to_end COMMAND tavik_dos_tests)
set_tests_properties(dos_end_to_end PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240)
