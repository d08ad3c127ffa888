# TAVIK.ZIP, the DOS distribution archive, in the FreeDOS package layout:
#
#   APPINFO/TAVIK.LSM         the package description, listing the files below
#   BIN/TAVIK.EXE             the DOS programs of TAVIK_DOS_PROGRAMS, as built:
#   BIN/TAVIKDRV.COM          the program and the resident key driver
#   DOC/TAVIK/LICENSE.TXT     the licence, LICENSE
#   DOC/TAVIK/README.TXT      what the package holds, docs/README.TXT
#   DOC/TAVIK/TAVIK.TXT       the manual, docs/TAVIK.TXT
#   SOURCE/TAVIK/SOURCES.ZIP  the source tree: every file git tracks, and
#                             MANIFEST, the list of those files
#
# The source list comes from git where the source folder is the top of a
# git work tree, and otherwise from the MANIFEST that an unpacked
# SOURCES.ZIP carries: such a tree packs the same SOURCES.ZIP again.  With
# neither, the package holds no SOURCES.ZIP.  MANIFEST holds a line per
# file, its mode (644, or 755 for a script) and its path.
#
# The texts get CR LF line ends, and the project version and the release
# date in place of @PROJECT_VERSION@ and @TAVIK_PACKAGE_DATE@.
#
# Included from dos.cmake, this file adds the target tavik_dos_package
# (part of ALL) and writes tavik_package_inputs.cmake, which names what
# goes in.  Run as `cmake -DINPUTS=... -DSTAGE=... -DZIP=... -P
# package.cmake` it is the step that stages the files afresh and packs
# them; the package test runs it once more to see the same bytes come out.
# Every entry carries the release date, with fixed permissions and in a
# fixed order.  Packed by Info-ZIP's zip where it is installed, so that
# the same inputs give the same bytes; otherwise by `cmake -E tar`, whose
# entries also hold the times of the staged files.

set(TAVIK_PACKAGE_DATE "2026-12-22")

if(CMAKE_SCRIPT_MODE_FILE)
  # The project's policies: "MANIFEST" below is a word, not a variable.
  cmake_minimum_required(VERSION 3.25)
  include(${INPUTS})

  # stage_text(SOURCE ENTRY): the text with CR LF line ends, the version,
  # the date (and, in the LSM, the list of files) filled in.
  function(stage_text source entry)
    file(READ ${source} text)
    string(CONFIGURE "${text}" text @ONLY)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${STAGE}/${entry} "${text}")
  endfunction()

  # pack(DIR ZIPFILE ENTRIES...): the files ENTRIES under DIR, dated at the
  # release and in the order given, into ZIPFILE.  Zip keeps local time:
  # the date is read and stored as UTC wherever the archive is made.
  function(pack dir zipfile)
    list(TRANSFORM ARGN PREPEND ${dir}/ OUTPUT_VARIABLE files)
    string(REPLACE "-" "" stamp ${TAVIK_PACKAGE_DATE})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC touch -t ${stamp}0000 ${files}
                    COMMAND_ERROR_IS_FATAL ANY)
    if(ZIPTOOL)
      # Only the DOS date and time, no extra fields: the same bytes each
      # time.  The names come on standard input, one a line.
      list(JOIN ARGN "\n" names)
      file(WRITE ${zipfile}.names "${names}\n")
      execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIPTOOL} -q -X -D ${zipfile} -@
                      INPUT_FILE ${zipfile}.names WORKING_DIRECTORY ${dir} COMMAND_ERROR_IS_FATAL ANY)
      file(REMOVE ${zipfile}.names)
    else()
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                ${CMAKE_COMMAND} -E tar cf ${zipfile} --format=zip "--mtime=${TAVIK_PACKAGE_DATE} 00:00:00" ${ARGN}
        WORKING_DIRECTORY ${dir} COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endfunction()

  file(REMOVE_RECURSE ${STAGE} ${ZIP}.new)
  set(entries "")
  foreach(program IN LISTS PROGRAMS)
    get_filename_component(name ${program} NAME)
    file(MAKE_DIRECTORY ${STAGE}/BIN)
    file(COPY_FILE ${program} ${STAGE}/BIN/${name})
    list(APPEND entries BIN/${name})
  endforeach()
  file(MAKE_DIRECTORY ${STAGE}/DOC/TAVIK)
  stage_text(${LICENSE} DOC/TAVIK/LICENSE.TXT)
  stage_text(${README} DOC/TAVIK/README.TXT)
  stage_text(${MANUAL} DOC/TAVIK/TAVIK.TXT)
  list(APPEND entries DOC/TAVIK/LICENSE.TXT DOC/TAVIK/README.TXT DOC/TAVIK/TAVIK.TXT)

  # The sources, as they stand in the tree, with their modes: first the
  # list, "MODE PATH" lines, from git or from the tree's MANIFEST.
  set(listed "")
  if(GIT)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} ls-files --stage
                    OUTPUT_VARIABLE tracked COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "\n$" "" tracked "${tracked}")
    string(REPLACE "\n" ";" tracked "${tracked}")
    foreach(line IN LISTS tracked)
      string(REGEX MATCH "^[0-7]*([0-7][0-7][0-7]) [0-9a-f]+ [0-9]+\t(.*)$" ignored "${line}")
      if(NOT CMAKE_MATCH_2 STREQUAL "MANIFEST")
        list(APPEND listed "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
      endif()
    endforeach()
  elseif(MANIFEST)
    file(STRINGS ${MANIFEST} listed)
  endif()
  if(listed)
    set(sources MANIFEST)
    foreach(line IN LISTS listed)
      string(REGEX MATCH "^([0-7]+) (.*)$" ignored "${line}")
      set(path ${CMAKE_MATCH_2})
      get_filename_component(folder ${STAGE}/sources/${path} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(COPY_FILE ${SOURCE_DIR}/${path} ${STAGE}/sources/${path})
      if(CMAKE_MATCH_1 STREQUAL "755")
        file(CHMOD ${STAGE}/sources/${path} FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
             GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
      else()
        file(CHMOD ${STAGE}/sources/${path} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
      endif()
      list(APPEND sources ${path})
    endforeach()
    list(JOIN listed "\n" manifest)
    file(WRITE ${STAGE}/sources/MANIFEST "${manifest}\n")
    file(CHMOD ${STAGE}/sources/MANIFEST FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(MAKE_DIRECTORY ${STAGE}/SOURCE/TAVIK)
    pack(${STAGE}/sources ${STAGE}/SOURCE/TAVIK/SOURCES.ZIP ${sources})
    file(REMOVE_RECURSE ${STAGE}/sources)
    list(APPEND entries SOURCE/TAVIK/SOURCES.ZIP)
  endif()

  # The LSM lists every other file of the package, DOS style.
  set(TAVIK_LSM_FILES "")
  foreach(entry IN LISTS entries)
    string(REPLACE "/" "\\" entry ${entry})
    string(APPEND TAVIK_LSM_FILES "\n                ${entry}")
  endforeach()
  file(MAKE_DIRECTORY ${STAGE}/APPINFO)
  stage_text(${LSM} APPINFO/TAVIK.LSM)
  list(PREPEND entries APPINFO/TAVIK.LSM)

  list(TRANSFORM entries PREPEND ${STAGE}/ OUTPUT_VARIABLE files)
  file(CHMOD ${files} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  pack(${STAGE} ${ZIP}.new ${entries})
  file(RENAME ${ZIP}.new ${ZIP})
  return()
endif()

set(TAVIK_ZIP ${CMAKE_BINARY_DIR}/TAVIK.ZIP)
set(TAVIK_PACKAGE_INPUTS ${CMAKE_BINARY_DIR}/tavik_package_inputs.cmake)
find_program(TAVIK_ZIPTOOL zip)
if(NOT TAVIK_ZIPTOOL)
  message(STATUS "zip not found: TAVIK.ZIP is packed by cmake -E tar, not byte for byte reproducible")
endif()
find_package(Git QUIET)
set(TAVIK_GIT "")
set(TAVIK_MANIFEST "")
set(TAVIK_TRACKED "")
if(GIT_FOUND)
  # git only where this folder is the top of its work tree: a tree
  # unpacked inside another one is not that one's.
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
  if(status EQUAL 0)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${CMAKE_SOURCE_DIR}" here)
    if(NOT top STREQUAL here)
      set(status 1)
    endif()
  endif()
  if(status EQUAL 0)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} ls-files
                    OUTPUT_VARIABLE TAVIK_TRACKED RESULT_VARIABLE status ERROR_QUIET)
  endif()
  if(status EQUAL 0)
    set(TAVIK_GIT ${GIT_EXECUTABLE})
    string(REGEX REPLACE "\n$" "" TAVIK_TRACKED "${TAVIK_TRACKED}")
    string(REPLACE "\n" ";" TAVIK_TRACKED "${TAVIK_TRACKED}")
    list(TRANSFORM TAVIK_TRACKED PREPEND ${CMAKE_SOURCE_DIR}/)
    # The index changes when a file is added or removed: the package is
    # then made afresh, though the list above is the configure step's.
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} rev-parse --path-format=absolute --git-path index
                    OUTPUT_VARIABLE index OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(EXISTS "${index}")
      list(APPEND TAVIK_TRACKED ${index})
    endif()
  endif()
endif()
if(NOT TAVIK_GIT AND EXISTS ${CMAKE_SOURCE_DIR}/MANIFEST)
  set(TAVIK_MANIFEST ${CMAKE_SOURCE_DIR}/MANIFEST)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TAVIK_MANIFEST})
  file(STRINGS ${TAVIK_MANIFEST} TAVIK_TRACKED)
  list(TRANSFORM TAVIK_TRACKED REPLACE "^[0-7]+ " "${CMAKE_SOURCE_DIR}/")
  list(APPEND TAVIK_TRACKED ${TAVIK_MANIFEST})
endif()
if(NOT TAVIK_GIT AND NOT TAVIK_MANIFEST)
  message(STATUS "Not a git work tree and no MANIFEST: TAVIK.ZIP is made without SOURCE\\TAVIK\\SOURCES.ZIP")
endif()

# The rule is made once every file of this folder has had its say, so
# that DOS programs added to TAVIK_DOS_PROGRAMS after this file are packed
# too; a target that makes one joins with add_dependencies(tavik_dos_package
# TARGET).
add_custom_target(tavik_dos_package ALL DEPENDS ${TAVIK_ZIP})
# TAVIK.EXE's own rule stays in tavik_dos: the package only waits for it.
add_dependencies(tavik_dos_package tavik_dos)

function(tavik_dos_package_rule)
  set(texts ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/docs/README.TXT ${CMAKE_SOURCE_DIR}/docs/TAVIK.TXT)
  file(CONFIGURE OUTPUT ${TAVIK_PACKAGE_INPUTS} @ONLY CONTENT [[
# What TAVIK.ZIP is made of; written by the configure step.
set(PROGRAMS "@TAVIK_DOS_PROGRAMS@")
set(LSM "@TAVIK_DOS_DIR@/TAVIK.LSM.in")
set(LICENSE "@CMAKE_SOURCE_DIR@/LICENSE")
set(README "@CMAKE_SOURCE_DIR@/docs/README.TXT")
set(MANUAL "@CMAKE_SOURCE_DIR@/docs/TAVIK.TXT")
set(SOURCE_DIR "@CMAKE_SOURCE_DIR@")
set(GIT "@TAVIK_GIT@")
set(MANIFEST "@TAVIK_MANIFEST@")
set(ZIPTOOL "@TAVIK_ZIPTOOL@")
set(PROJECT_VERSION "@PROJECT_VERSION@")
set(TAVIK_PACKAGE_DATE "@TAVIK_PACKAGE_DATE@")
]])
  add_custom_command(
    OUTPUT ${TAVIK_ZIP}
    COMMAND ${CMAKE_COMMAND} -DINPUTS=${TAVIK_PACKAGE_INPUTS}
            -DSTAGE=${CMAKE_BINARY_DIR}/tavik_package -DZIP=${TAVIK_ZIP}
            -P ${TAVIK_DOS_DIR}/package.cmake
    DEPENDS ${TAVIK_DOS_PROGRAMS} ${texts} ${TAVIK_TRACKED} ${TAVIK_PACKAGE_INPUTS}
            ${TAVIK_DOS_DIR}/TAVIK.LSM.in ${TAVIK_DOS_DIR}/package.cmake
    COMMENT "TAVIK.ZIP, the DOS package"
    VERBATIM)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tavik_dos_package_rule)
