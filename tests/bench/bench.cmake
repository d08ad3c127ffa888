# The benchmark of TAVIKDRV beside no driver under DOSBox (tests/bench/
# tavikdrv.sh), run by hand: `cmake --build <build> --target tavikdrv_bench`.
# Its helpers are nasm programs, built with the DOS test helpers.
if(NOT TAVIK_TESTS OR NOT TARGET tavikdrv_dos OR NOT TAVIK_NASM OR NOT COMMAND tavik_dos_helper)
  return()
endif()

tavik_dos_helper(OUTTIME TAVIK_OUTTIME tests/bench)
tavik_dos_helper(KEYTIME TAVIK_KEYTIME tests/bench)
tavik_dos_helper(LARGEST TAVIK_LARGEST tests/bench)
tavik_dos_helper(OFFTIME TAVIK_OFFTIME tests/bench)
set(bench_environment "")
if(TAVIK_FREEDOS_IMAGE)
  set(bench_environment ${CMAKE_COMMAND} -E env TAVIK_FREEDOS_IMAGE=${TAVIK_FREEDOS_IMAGE})
endif()
add_custom_target(tavikdrv_bench
  COMMAND ${bench_environment} bash ${CMAKE_SOURCE_DIR}/tests/bench/tavikdrv.sh ${CMAKE_BINARY_DIR}
  DEPENDS tavik_dos tavikdrv_dos tavik_dos_outtime tavik_dos_keytime tavik_dos_largest tavik_dos_offtime
  USES_TERMINAL
  COMMENT "TAVIKDRV beside no driver under DOSBox")
