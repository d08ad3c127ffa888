# TAVIK.ZIP, the DOS distribution archive, in the FreeDOS package layout:
#
#   APPINFO/TAVIK.LSM      the package description (CR LF)
#   BIN/TAVIK.EXE          the program, as built
#   BIN/TAVIKDRV.COM       the resident key driver, as built
#   DOC/TAVIK/TAVIK.TXT    the manual, docs/TAVIK.TXT with CR LF line ends
#
# Included from dos.cmake, this file adds the target tavik_dos_package
# (part of ALL).  Run with `cmake -P`, it is the step that stages the four
# files afresh and packs them.  Every entry carries the release date, with
# fixed permissions and in a fixed order.  Packed by Info-ZIP's zip where it
# is installed, so that the same inputs give the same bytes; otherwise by
# `cmake -E tar`, whose entries also hold the times of the staged files.

set(TAVIK_PACKAGE_DATE "2026-12-22")

if(CMAKE_SCRIPT_MODE_FILE)
  # cmake -DEXE=... -DDRIVER=... -DLSM=... -DMANUAL=... -DSTAGE=... -DZIP=... [-DZIPTOOL=zip] -P package.cmake
  file(REMOVE_RECURSE ${STAGE} ${ZIP}.new)
  file(MAKE_DIRECTORY ${STAGE}/APPINFO ${STAGE}/BIN ${STAGE}/DOC/TAVIK)
  file(COPY_FILE ${LSM} ${STAGE}/APPINFO/TAVIK.LSM)
  file(COPY_FILE ${EXE} ${STAGE}/BIN/TAVIK.EXE)
  file(COPY_FILE ${DRIVER} ${STAGE}/BIN/TAVIKDRV.COM)
  file(READ ${MANUAL} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${STAGE}/DOC/TAVIK/TAVIK.TXT "${text}")
  set(entries APPINFO/TAVIK.LSM BIN/TAVIK.EXE BIN/TAVIKDRV.COM DOC/TAVIK/TAVIK.TXT)
  list(TRANSFORM entries PREPEND ${STAGE}/ OUTPUT_VARIABLE files)
  file(CHMOD ${files} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  # Zip keeps local time: the date is read and stored as UTC wherever the
  # archive is made.
  if(ZIPTOOL)
    # Only the DOS date and time, no extra fields: the same bytes each time.
    string(REPLACE "-" "" stamp ${TAVIK_PACKAGE_DATE})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC touch -t ${stamp}0000 ${files}
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIPTOOL} -q -X -D ${ZIP}.new ${entries}
                    WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
  else()
    # The same files and dates, but each entry also carries the staged
    # file's access and change times.
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
              ${CMAKE_COMMAND} -E tar cf ${ZIP}.new --format=zip "--mtime=${TAVIK_PACKAGE_DATE} 00:00:00" ${entries}
      WORKING_DIRECTORY ${STAGE}
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
  file(RENAME ${ZIP}.new ${ZIP})
  return()
endif()

set(TAVIK_ZIP ${CMAKE_BINARY_DIR}/TAVIK.ZIP)
set(TAVIK_PACKAGE_LSM ${CMAKE_BINARY_DIR}/TAVIK.LSM)
set(TAVIK_MANUAL ${CMAKE_SOURCE_DIR}/docs/TAVIK.TXT)
# The version comes from project(); the file is rewritten only when its
# text changes, which is what rebuilds the archive.
configure_file(${TAVIK_DOS_DIR}/TAVIK.LSM.in ${TAVIK_PACKAGE_LSM} @ONLY NEWLINE_STYLE CRLF)
find_program(TAVIK_ZIPTOOL zip)
if(NOT TAVIK_ZIPTOOL)
  message(STATUS "zip not found: TAVIK.ZIP is packed by cmake -E tar, not byte for byte reproducible")
endif()

add_custom_command(
  OUTPUT ${TAVIK_ZIP}
  COMMAND ${CMAKE_COMMAND}
          -DEXE=${TAVIK_EXE} -DDRIVER=${CMAKE_BINARY_DIR}/TAVIKDRV.COM -DLSM=${TAVIK_PACKAGE_LSM} -DMANUAL=${TAVIK_MANUAL}
          -DSTAGE=${CMAKE_BINARY_DIR}/tavik_package -DZIP=${TAVIK_ZIP} -DZIPTOOL=${TAVIK_ZIPTOOL}
          -P ${TAVIK_DOS_DIR}/package.cmake
  DEPENDS ${TAVIK_EXE} ${CMAKE_BINARY_DIR}/TAVIKDRV.COM ${TAVIK_PACKAGE_LSM} ${TAVIK_MANUAL} ${TAVIK_DOS_DIR}/package.cmake
  COMMENT "TAVIK.ZIP, the DOS package"
  VERBATIM)
add_custom_target(tavik_dos_package ALL DEPENDS ${TAVIK_ZIP})
# TAVIK.EXE's and TAVIKDRV.COM's own rules stay in their targets: the
# package only waits for them.
add_dependencies(tavik_dos_package tavik_dos tavikdrv_dos)
