# The fault tests: every file call failing in turn on the simulated PC, and
# the Linux program against real file-system faults (run as root, which
# can mount; cases that need a mount are skipped where it is refused).
if(NOT TAVIK_TESTS)
  return()
endif()

if(GTest_FOUND)
  add_executable(tavik_fault_tests ${CMAKE_CURRENT_LIST_DIR}/fault_matrix_test.cpp ${CMAKE_SOURCE_DIR}/platform/sim/sim.cpp)
  target_link_libraries(tavik_fault_tests PRIVATE tavik_core GTest::gtest_main)
  target_include_directories(tavik_fault_tests PRIVATE ${CMAKE_SOURCE_DIR})
  gtest_discover_tests(tavik_fault_tests)
endif()

set(TAVIK_HOST_FAULT_CASES
  read-only-mount read-only-file-unprivileged missing-directory directory-as-file full-disk full-disk-in-place
  symbolic-link dangling-link fifo device unwritable-directory sticky-directory save-keeps-mode
  stdout-closed stdout-reader-gone stdout-full)
foreach(case ${TAVIK_HOST_FAULT_CASES})
  add_test(NAME host_fault_${case}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/host_faults.sh $<TARGET_FILE:tavik> ${case})
  set_tests_properties(host_fault_${case} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60 LABELS faults)
endforeach()
