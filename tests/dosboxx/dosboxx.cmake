# TAVIK.EXE and TAVIKDRV.COM under DOSBox-X: the WebAssembly build of the
# npm package "emulators", run by Node.  The package goes into the build
# folder, never further, by the test dosboxx_install (npm ci from the
# committed lock), so that building needs neither Node nor the network.
# Left out where the DOS programs, nasm (the helpers), GoogleTest, node or
# npm are missing.

# SCREEN.COM, which writes the text screen to standard output: tavik.sh
# runs TAVIK.EXE under DOSBox-X with it, and shows what it showed.  Made
# wherever the DOS programs are: tavik.sh needs neither nasm nor
# GoogleTest.
if(TARGET tavikdrv_dos)
  tavik_dos_image(tavik_dos_screen FILE ${CMAKE_BINARY_DIR}/SCREEN.COM
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/screen.S
    LINKER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/screen.ld
    SECTIONS .text)
endif()

if(NOT TAVIK_TESTS OR NOT GTest_FOUND OR NOT TARGET tavikdrv_dos OR NOT TAVIK_NASM)
  return()
endif()
tavik_find_tool(TAVIK_NODE nodejs "TAVIK.EXE and TAVIKDRV.COM under DOSBox-X (Node 20 or later)" node nodejs)
tavik_find_tool(TAVIK_NPM npm "TAVIK.EXE and TAVIKDRV.COM under DOSBox-X (npm installs it)" npm)
if(NOT TAVIK_NODE OR NOT TAVIK_NPM)
  return()
endif()

# The helpers of the DOSBox tests, made here too where those are left out.
if(NOT TARGET tavik_dos_keyrun)
  tavik_dos_helper(KEYRUN TAVIK_KEYRUN)
endif()
if(NOT TARGET tavik_dos_conio)
  tavik_dos_helper(CONIO TAVIK_CONIO)
endif()

set(TAVIK_DOSBOXX_DIR ${CMAKE_BINARY_DIR}/dosboxx)
configure_file(${CMAKE_CURRENT_LIST_DIR}/package.json ${TAVIK_DOSBOXX_DIR}/package.json COPYONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/package-lock.json ${TAVIK_DOSBOXX_DIR}/package-lock.json COPYONLY)
add_test(NAME dosboxx_install
  COMMAND ${TAVIK_NPM} ci --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY ${TAVIK_DOSBOXX_DIR})
set_tests_properties(dosboxx_install PROPERTIES FIXTURES_SETUP tavik_dosboxx TIMEOUT 180)
# The README's first command runs TAVIK.EXE with tavik.sh: the help
# screen it shows is the Linux program's, row for row.
add_test(NAME dosboxx_tavik_sh
  COMMAND sh -c "TAVIK_BUILD=\"$1\" sh \"$2\" > dos.txt && \"$3\" '-?' > linux.txt && cmp linux.txt dos.txt"
          tavik_sh ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_LIST_DIR}/tavik.sh $<TARGET_FILE:tavik>
  WORKING_DIRECTORY ${TAVIK_DOSBOXX_DIR})
set_tests_properties(dosboxx_tavik_sh PROPERTIES FIXTURES_REQUIRED tavik_dosboxx TIMEOUT 120)

tavik_dos_test_program(tavik_dosboxx_tests tests/dosboxx/dosboxx_test.cpp GTest::gtest_main
  TAVIKDRV_PATH="${TAVIKDRV_COM}"
  CONIO_PATH="${TAVIK_CONIO}"
  TAVIK_NODE_PATH="${TAVIK_NODE}"
  DOSBOXX_RUN="${CMAKE_CURRENT_LIST_DIR}/run.js"
  DOSBOXX_DIR="${TAVIK_DOSBOXX_DIR}")
add_dependencies(tavik_dosboxx_tests tavik_dos tavikdrv_dos tavik_dos_keyrun tavik_dos_conio)
# A case a test, side by side, each one DOSBox-X start of a few seconds.
gtest_discover_tests(tavik_dosboxx_tests TEST_PREFIX dosboxx.
  PROPERTIES FIXTURES_REQUIRED tavik_dosboxx TIMEOUT 120)
