# Fuzz targets (libFuzzer, with AddressSanitizer and UndefinedBehaviorSanitizer)
# and the fault tests.  The fuzz targets need clang; under another compiler
# only the fault tests are added.  The "fuzz" preset builds the targets with
# clang++ and runs each over its seed corpus; tests/fuzz/run-long.sh fuzzes
# each target for a while.
include(${CMAKE_CURRENT_LIST_DIR}/../faults/faults.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/sanitize.cmake)

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  return()
endif()
enable_testing()

set(TAVIK_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TAVIK_FUZZ_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

# The core once more, instrumented for coverage and the sanitizers.
add_library(tavik_fuzz_core STATIC ${TAVIK_CORE_SOURCES})
target_include_directories(tavik_fuzz_core PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(tavik_fuzz_core PRIVATE ${TAVIK_CORE_FLAGS} -fsanitize=fuzzer-no-link ${TAVIK_FUZZ_SANITIZE})

add_library(tavik_fuzz_sim STATIC ${CMAKE_SOURCE_DIR}/platform/sim/sim.cpp)
target_include_directories(tavik_fuzz_sim PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tavik_fuzz_sim PUBLIC tavik_fuzz_core)   # the sim calls TavikMain
target_compile_options(tavik_fuzz_sim PRIVATE -fsanitize=fuzzer-no-link ${TAVIK_FUZZ_SANITIZE})

# All the fuzz targets, for the fuzz preset's build.
add_custom_target(tavik_fuzz_all)

# tavik_fuzz_target(name SOURCES source... LIBS lib... RUNS n): the target
# and a test that runs it over its seeds and n inputs more.
function(tavik_fuzz_target name)
  cmake_parse_arguments(F "" "RUNS" "SOURCES;LIBS" ${ARGN})
  add_executable(tavik_fuzz_${name} ${F_SOURCES})
  target_include_directories(tavik_fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(tavik_fuzz_${name} PRIVATE -fsanitize=fuzzer ${TAVIK_FUZZ_SANITIZE})
  target_link_options(tavik_fuzz_${name} PRIVATE -fsanitize=fuzzer ${TAVIK_FUZZ_SANITIZE})
  target_link_libraries(tavik_fuzz_${name} PRIVATE ${F_LIBS})
  add_dependencies(tavik_fuzz_all tavik_fuzz_${name})
  # New inputs go to a work folder in the build tree, never into the
  # committed seeds.
  set(work ${CMAKE_CURRENT_BINARY_DIR}/fuzz-work/${name})
  file(MAKE_DIRECTORY ${work})
  add_test(NAME fuzz_${name}
    COMMAND tavik_fuzz_${name} ${work} ${TAVIK_FUZZ_DIR}/corpus/${name}
      -runs=${F_RUNS} -seed=1 -max_total_time=120 -artifact_prefix=${work}/)
  set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz TIMEOUT 240)
endfunction()

tavik_fuzz_target(args SOURCES ${TAVIK_FUZZ_DIR}/args_fuzz.cpp ${CMAKE_SOURCE_DIR}/args/args.cpp
  ${CMAKE_SOURCE_DIR}/base/state.cpp RUNS 20000)
target_compile_options(tavik_fuzz_args PRIVATE ${TAVIK_CORE_FLAGS})
tavik_fuzz_target(readline SOURCES ${TAVIK_FUZZ_DIR}/readline_fuzz.cpp ${CMAKE_SOURCE_DIR}/console/keyboard.cpp
  ${CMAKE_SOURCE_DIR}/base/state.cpp RUNS 20000)
target_compile_options(tavik_fuzz_readline PRIVATE ${TAVIK_CORE_FLAGS})
tavik_fuzz_target(config SOURCES ${TAVIK_FUZZ_DIR}/config_fuzz.cpp LIBS tavik_fuzz_sim tavik_fuzz_core RUNS 3000)
tavik_fuzz_target(cmdline SOURCES ${TAVIK_FUZZ_DIR}/cmdline_fuzz.cpp LIBS tavik_fuzz_sim tavik_fuzz_core RUNS 10000)
tavik_fuzz_target(keyloop SOURCES ${TAVIK_FUZZ_DIR}/keyloop_fuzz.cpp LIBS tavik_fuzz_sim tavik_fuzz_core RUNS 5000)

# The terminal decoder of the Linux backend.
tavik_fuzz_target(termdecode SOURCES ${TAVIK_FUZZ_DIR}/termdecode_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/platform/host/keydecode.cpp ${CMAKE_SOURCE_DIR}/platform/host/codepage.cpp RUNS 20000)

# The resident driver's sequence parser and reassignments.
tavik_fuzz_target(tavikdrv SOURCES ${TAVIK_FUZZ_DIR}/tavikdrv_fuzz.cpp ${CMAKE_SOURCE_DIR}/tavikdrv/sequence.cpp
  ${CMAKE_SOURCE_DIR}/tavikdrv/reassign.cpp RUNS 50000)
target_compile_options(tavik_fuzz_tavikdrv PRIVATE ${TAVIK_CORE_FLAGS})
