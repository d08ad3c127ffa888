# cmake -DIN=<build>/compile_commands.json -DOUT=<dir> -DSOURCE=<source dir>
#       -P tidy_database.cmake
#
# The compilation database for clang-tidy, with one command for each C++
# source of the project, and the list of the sources to check.
#
# - The core is built three times (the Linux program, the 16-bit check and
#   TAVIK.EXE); its Linux command is kept, so that each file is read once.
# - platform/dos/*.cpp and tavikdrv/dos/*.cpp keep their 16-bit command,
#   less the g++-only options clang does not know; a build without the
#   DOS programs leaves them out.
# - A source that the build does not compile (the fuzz targets, under g++)
#   gets the command of platform/sim/sim.cpp: the same include path and
#   standard.
# - The GoogleTest programs are listed apart: reading the GoogleTest and
#   standard headers takes clang-tidy about 15 s a file, and the analyser
#   minutes on the longest, so the caller checks them with fewer checks.
#
# Writes OUT/compile_commands.json, OUT/files (the program's sources, one a
# line) and OUT/test_files (the GoogleTest programs).
cmake_minimum_required(VERSION 3.25)

# Whether a file is one of the project's sources to check.
function(tavik_tidy_wanted file result)
  set(${result} OFF PARENT_SCOPE)
  string(LENGTH "${SOURCE}/" n)
  string(SUBSTRING "${file}" 0 ${n} head)
  if(NOT head STREQUAL "${SOURCE}/" OR NOT file MATCHES "\\.cpp$")
    return()
  endif()
  string(SUBSTRING "${file}" ${n} -1 relative)
  if(relative MATCHES "^build" OR NOT relative MATCHES "^(args|base|commands|console|driver|keys|platform|tavik|tavikdrv|tests)/")
    return()
  endif()
  set(${result} ON PARENT_SCOPE)
endfunction()

# A command as a JSON string.
function(tavik_json_string text result)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${result} "\"${text}\"" PARENT_SCOPE)
endfunction()

# Keeps ${file} with its command ${entry}.
macro(tavik_tidy_keep)
  list(APPEND kept "${file}")
  if(NOT out STREQUAL "")
    string(APPEND out ",\n")
  endif()
  string(APPEND out "${entry}")
endmacro()

file(READ "${IN}" db)
string(JSON count LENGTH "${db}")
math(EXPR last "${count} - 1")
set(kept "")
set(out "")
set(template "")
foreach(i RANGE ${last})
  string(JSON entry GET "${db}" ${i})
  string(JSON file GET "${entry}" file)
  string(JSON command GET "${entry}" command)
  if(file STREQUAL "${SOURCE}/platform/sim/sim.cpp")
    set(template "${entry}")
  endif()
  tavik_tidy_wanted("${file}" wanted)
  if(NOT wanted OR file IN_LIST kept)
    continue()
  endif()
  if(file MATCHES "^${SOURCE}/(platform|tavikdrv)/dos/[^/]*\\.cpp$")
    string(REPLACE "-mpreferred-stack-boundary=2" "" command "${command}")
    string(REPLACE "-malign-data=abi" "" command "${command}")
    string(REPLACE "-fno-tree-loop-distribute-patterns" "" command "${command}")
    string(REPLACE "-fno-partial-inlining" "" command "${command}")
    string(REPLACE "-fcallgraph-info=su" "" command "${command}")
    tavik_json_string("${command}" command)
    string(JSON entry SET "${entry}" command "${command}")
  elseif(command MATCHES " -m16 ")
    continue()
  endif()
  tavik_tidy_keep()
endforeach()

file(GLOB_RECURSE sources LIST_DIRECTORIES false "${SOURCE}/*.cpp")
list(SORT sources)
foreach(file ${sources})
  tavik_tidy_wanted("${file}" wanted)
  if(NOT wanted OR file IN_LIST kept)
    continue()
  endif()
  if(file MATCHES "/(platform|tavikdrv)/dos/")
    message(STATUS "source_tidy: ${file} left out: this build does not make the DOS programs")
    continue()
  endif()
  if(template STREQUAL "")
    message(FATAL_ERROR "no command for ${SOURCE}/platform/sim/sim.cpp in ${IN}: not a build of these sources, or one without the tests")
  endif()
  string(JSON command GET "${template}" command)
  string(REPLACE "${SOURCE}/platform/sim/sim.cpp" "${file}" command "${command}")
  tavik_json_string("${command}" command)
  tavik_json_string("${file}" name)
  string(JSON entry SET "${template}" command "${command}")
  string(JSON entry SET "${entry}" file "${name}")
  tavik_tidy_keep()
endforeach()

file(WRITE "${OUT}/compile_commands.json" "[\n${out}\n]\n")
set(program "")
set(tests "")
foreach(file ${kept})
  file(STRINGS "${file}" gtest REGEX "^#include <gtest/")
  if(gtest)
    string(APPEND tests "${file}\n")
  else()
    string(APPEND program "${file}\n")
  endif()
endforeach()
file(WRITE "${OUT}/files" "${program}")
file(WRITE "${OUT}/test_files" "${tests}")
