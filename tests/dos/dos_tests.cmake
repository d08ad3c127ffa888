# The DOSBox end-to-end test of TAVIK.EXE: KEYRUN.COM, the helper that runs
# it with placed keys (nasm), and the runner (GoogleTest), one CTest test,
# left out where dosbox, nasm or GoogleTest is missing.  Then the test of
# TAVIK.ZIP, which holds the TAVIK.EXE that the DOSBox test ran.
if(NOT TAVIK_TESTS)
  return()
endif()

set(TAVIK_DOS_WORK ${CMAKE_CURRENT_BINARY_DIR}/dos_e2e)
tavik_find_tool(TAVIK_DOSBOX dosbox "TAVIK.EXE and TAVIKDRV.COM under DOSBox" dosbox)
tavik_find_tool(TAVIK_NASM nasm "the DOSBox tests (their helpers, KEYRUN.COM and others)" nasm)

# The FreeDOS floppy, booted inside DOSBox by tests/dos/freedos.sh, which
# puts files on a copy of it with mtools: beside the checkout, as CI has
# it, or named with -DTAVIK_FREEDOS_IMAGE=PATH.  TAVIK_FREEDOS_DEFINITIONS
# give the tests the runner and the image, "" where the FreeDOS tests are
# left out.
set(TAVIK_FREEDOS_IMAGE "" CACHE FILEPATH "the FreeDOS boot floppy that the DOS tests boot")
if(NOT TAVIK_FREEDOS_IMAGE AND EXISTS ${CMAKE_SOURCE_DIR}/../shared/freedos/FREEDOS.IMG)
  get_filename_component(image ${CMAKE_SOURCE_DIR}/../shared/freedos/FREEDOS.IMG ABSOLUTE)
  set(TAVIK_FREEDOS_IMAGE ${image} CACHE FILEPATH "the FreeDOS boot floppy that the DOS tests boot" FORCE)
endif()
tavik_find_tool(TAVIK_MCOPY mtools "the FreeDOS tests" mcopy)
set(freedos_image "")
if(NOT TAVIK_FREEDOS_IMAGE OR NOT EXISTS "${TAVIK_FREEDOS_IMAGE}")
  message(STATUS "No FreeDOS floppy at ../shared/freedos/FREEDOS.IMG, none named with -DTAVIK_FREEDOS_IMAGE=PATH: "
                 "the FreeDOS tests are left out")
elseif(TAVIK_MCOPY)
  set(freedos_image ${TAVIK_FREEDOS_IMAGE})
  message(STATUS "FreeDOS floppy: ${TAVIK_FREEDOS_IMAGE}")
endif()
set(TAVIK_FREEDOS_DEFINITIONS
  TAVIK_FREEDOS_RUNNER="${CMAKE_SOURCE_DIR}/tests/dos/freedos.sh"
  TAVIK_FREEDOS_IMAGE="${freedos_image}")
# tavik_dos_helper(NAME VAR [FOLDER]): the test helper NAME.COM, made by
# nasm from FOLDER/<name>.asm (tests/dos/ when no FOLDER is named), which
# may include tests/dos/helpers.inc and the .inc files of its folder, by
# the target tavik_dos_<name>; its path in VAR.
function(tavik_dos_helper name var)
  string(TOLOWER ${name} lower)
  set(folder ${CMAKE_SOURCE_DIR}/tests/dos)
  if(ARGC GREATER 2)
    set(folder ${CMAKE_SOURCE_DIR}/${ARGV2})
  endif()
  file(GLOB includes ${folder}/*.inc)
  set(com ${CMAKE_BINARY_DIR}/${name}.COM)
  add_custom_command(
    OUTPUT ${com}
    COMMAND ${TAVIK_NASM} -f bin -I ${CMAKE_SOURCE_DIR}/tests/dos/ -I ${folder}/ -o ${com} ${folder}/${lower}.asm
    DEPENDS ${folder}/${lower}.asm ${CMAKE_SOURCE_DIR}/tests/dos/helpers.inc ${includes}
    COMMENT "${name}.COM")
  add_custom_target(tavik_dos_${lower} ALL DEPENDS ${com})
  set(${var} ${com} PARENT_SCOPE)
endfunction()

# tavik_dos_test_program(TARGET SOURCE GTEST DEFINITION...): the GoogleTest
# program TARGET of a DOS suite, linked to GTEST (GTest::gtest when it has
# its own main), the sources' root on its include path; it knows TAVIK.EXE
# and KEYRUN.COM (TAVIK_EXE_PATH, KEYRUN_PATH) and the DEFINITIONs.
function(tavik_dos_test_program target source gtest)
  add_executable(${target} ${CMAKE_SOURCE_DIR}/${source})
  target_link_libraries(${target} PRIVATE ${gtest})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE TAVIK_EXE_PATH="${TAVIK_EXE}" KEYRUN_PATH="${TAVIK_KEYRUN}" ${ARGN})
endfunction()

if(TAVIK_DOSBOX AND TAVIK_NASM AND GTest_FOUND)
  tavik_dos_helper(KEYRUN TAVIK_KEYRUN)

  tavik_dos_test_program(tavik_dos_tests tests/dos/dos_test.cpp GTest::gtest
    TAVIK_DOS_BIN="${CMAKE_BINARY_DIR}/tavik.bin"
    TAVIK_DOS_ELF="$<TARGET_FILE:tavik_dos_elf>"
    TAVIK_NM="${CMAKE_NM}"
    TAVIK_DOS_WORK="${TAVIK_DOS_WORK}"
    ${TAVIK_FREEDOS_DEFINITIONS}
    ${TAVIK_GOLDEN_DEFINITIONS})
  add_dependencies(tavik_dos_tests tavik_dos tavik_dos_keyrun)
  add_test(NAME dos_end_to_end COMMAND tavik_dos_tests)
  set_tests_properties(dos_end_to_end PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240 FIXTURES_SETUP tavik_dos_tested)
endif()

# Each DOSBox test leaves its copy of the program it ran on its drive C.
tavik_find_tool(TAVIK_UNZIP unzip "the DOS package" unzip)
if(NOT TAVIK_UNZIP)
  return()
endif()
# Made at the end, as the package's rule is, so that BIN\ holds every DOS
# program.
function(tavik_dos_package_test)
  set(tested "")
  if(TEST dos_end_to_end)
    list(APPEND tested ${TAVIK_DOS_WORK}/c/TAVIK.EXE)
  endif()
  if(TEST tavikdrv_end_to_end)
    list(APPEND tested ${TAVIKDRV_WORK}/cga/c/TAVIKDRV.COM)
  endif()
  list(JOIN tested ":" tested)
  if(tested STREQUAL "")
    set(tested -)
  endif()
  set(programs "")
  foreach(program IN LISTS TAVIK_DOS_PROGRAMS)
    get_filename_component(name ${program} NAME)
    list(APPEND programs ${name})
  endforeach()
  add_test(NAME dos_package
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/dos/package_test.sh
            ${TAVIK_ZIP} ${tested} ${PROJECT_VERSION} ${CMAKE_CURRENT_BINARY_DIR}/dos_package
            ${CMAKE_SOURCE_DIR} ${TAVIK_PACKAGE_INPUTS} ${CMAKE_COMMAND} ${programs})
  set_tests_properties(dos_package PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60 FIXTURES_REQUIRED tavik_dos_tested)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tavik_dos_package_test)
