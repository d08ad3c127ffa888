# TAVIKDRV.COM under DOSBox, where it is built and dosbox and nasm are there.
if(NOT TAVIK_TESTS OR NOT TARGET tavikdrv_dos OR NOT TAVIK_DOSBOX OR NOT TAVIK_NASM)
  return()
endif()

# The smoke test, a shell script: F2 at the shell prompt types its command.
# Its helpers: PUTKEYS.COM leaves keys in the BIOS buffer, TAKE1.COM reads
# a character and ends with INT 20h.
tavik_dos_helper(PUTKEYS TAVIKDRV_PUTKEYS tests/tavikdrv)
tavik_dos_helper(TAKE1 TAVIKDRV_TAKE1 tests/tavikdrv)
add_test(NAME tavikdrv_dosbox_smoke
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tavikdrv/smoke.sh ${TAVIKDRV_COM} ${TAVIK_EXE} ${TAVIKDRV_PUTKEYS}
          ${TAVIKDRV_TAKE1} ${CMAKE_BINARY_DIR}/tavikdrv_smoke)
set_tests_properties(tavikdrv_dosbox_smoke PROPERTIES TIMEOUT 180)

# The docs' [autoexec] lines for DOSBox, run on TAVIK.ZIP as it unpacks:
# those of README.md, of the manual page and of the package's TAVIK.TXT.
if(TAVIK_UNZIP AND TARGET tavik_dos_package)
  add_test(NAME docs_autoexec
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/dos/autoexec_test.sh ${TAVIK_ZIP} ${TAVIKDRV_PUTKEYS}
            ${CMAKE_BINARY_DIR}/docs_autoexec ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/tavik.1
            DOC/TAVIK/TAVIK.TXT)
  set_tests_properties(docs_autoexec PROPERTIES TIMEOUT 180)
endif()

# The suite, one CTest test: programmed keys typed at the shell's prompt on
# a cga and on a vga machine, and under FreeDOS where its floppy is found,
# beside CONIO.COM (nasm), which makes console calls from a script.  Left
# out where the DOSBox test of TAVIK.EXE is (no GoogleTest).
if(NOT TAVIK_KEYRUN)
  return()
endif()

tavik_dos_helper(CONIO TAVIK_CONIO)
tavik_dos_helper(SWALLOW TAVIK_SWALLOW)
set(TAVIKDRV_WORK ${CMAKE_BINARY_DIR}/tavikdrv_e2e)  # the package test finds the tested TAVIKDRV.COM there

# TAVIK and TAVIKDRV of before the driver held its replacements for TAVIK
# (that TAVIK makes only the standard ANSI driver's check at its start):
# its editor beside TAVIKDRV /A, that driver beside this TAVIK and this
# TAVIKDRV.  Built from git into TAVIK_EARLIER; left out ("") where the
# sources are no git work tree that holds the commit.
set(TAVIK_EARLIER_COMMIT beb76767e83aa58193f0d1e142a4915fd8a0c4ce)
set(TAVIK_EARLIER "")
if(TAVIK_GIT)
  execute_process(COMMAND ${TAVIK_GIT} -C ${CMAKE_SOURCE_DIR} cat-file -e ${TAVIK_EARLIER_COMMIT}^{commit}
                  RESULT_VARIABLE status ERROR_QUIET)
  if(status EQUAL 0)
    set(TAVIK_EARLIER ${CMAKE_BINARY_DIR}/earlier)
    add_custom_command(
      OUTPUT ${TAVIK_EARLIER}/TAVIK.EXE ${TAVIK_EARLIER}/TAVIKDRV.COM
      COMMAND sh ${CMAKE_SOURCE_DIR}/tests/dos/tavik_at.sh ${CMAKE_SOURCE_DIR} ${TAVIK_EARLIER_COMMIT}
              ${CMAKE_BINARY_DIR}/earlier_work ${CMAKE_COMMAND} ${TAVIK_EARLIER}
      DEPENDS ${CMAKE_SOURCE_DIR}/tests/dos/tavik_at.sh
      COMMENT "TAVIK.EXE and TAVIKDRV.COM of ${TAVIK_EARLIER_COMMIT}")
    add_custom_target(tavik_dos_earlier ALL DEPENDS ${TAVIK_EARLIER}/TAVIK.EXE ${TAVIK_EARLIER}/TAVIKDRV.COM)
  endif()
endif()
if(NOT TAVIK_EARLIER)
  message(STATUS "No git history here: TAVIKDRV's suite runs no earlier TAVIK.EXE or TAVIKDRV.COM")
endif()

tavik_dos_test_program(tavikdrv_dos_tests tests/dos/tavikdrv_test.cpp GTest::gtest
  TAVIKDRV_PATH="${TAVIKDRV_COM}"
  TAVIKDRV_STACK="$<TARGET_FILE:tavikdrv_dos_elf>.stack"
  CONIO_PATH="${TAVIK_CONIO}"
  TAVIKDRV_WORK="${TAVIKDRV_WORK}"
  SWALLOW_PATH="${TAVIK_SWALLOW}"
  TAVIK_EARLIER_DIR="${TAVIK_EARLIER}"
  ${TAVIK_FREEDOS_DEFINITIONS})
add_dependencies(tavikdrv_dos_tests tavik_dos tavikdrv_dos tavik_dos_keyrun tavik_dos_conio tavik_dos_swallow)
if(TARGET tavik_dos_earlier)
  add_dependencies(tavikdrv_dos_tests tavik_dos_earlier)
endif()
add_test(NAME tavikdrv_end_to_end COMMAND tavikdrv_dos_tests)
set_tests_properties(tavikdrv_end_to_end PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240 FIXTURES_SETUP tavik_dos_tested)
