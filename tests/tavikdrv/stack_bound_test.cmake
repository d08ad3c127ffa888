# The build's stack bound (tavikdrv/dos/stack.cmake) over small graphs of
# its own: a chain that fits is summed, and each fault fails the build
# with its reason.  The C++ side is one call graph as the compiler writes
# it; the entry code's lines change from case to case.  StackSize and
# InterruptRoom come from a copy of TAVIKDRV's ELF file: the driver's own
# frames may take all of StackSize but InterruptRoom, not a byte more.
#
# cmake -DSCRIPT=<stack.cmake> -DWORK=<dir> -DELF=<elf> -DNM=<nm> -P stack_bound_test.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY_FILE ${ELF} ${WORK}/driver.elf)  # the script writes beside it
file(WRITE ${WORK}/graph.ci [=[
graph: { title: "graph.cpp"
node: { title: "Feed" label: "void Feed(uint8_t)\ngraph.cpp:1:6\n20 bytes (static)" }
node: { title: "_Z6Definev" label: "bool {anonymous}::Define()\ngraph.cpp:2:6\n32 bytes (dynamic,bounded)" }
node: { title: "Grows" label: "void Grows(uint16_t)\ngraph.cpp:3:6\n8 bytes (dynamic)" }
node: { title: "__indirect_call" label: "Indirect Call Placeholder" shape : ellipse }
edge: { sourcename: "Feed" targetname: "_Z6Definev" label: "graph.cpp:1:20" }
edge: { sourcename: "Feed" targetname: "__indirect_call" label: "graph.cpp:1:30" }
}
]=])

set(failures "")
# CASE NAME, the entry lines, and what the script must print; FAILS when
# it must fail the build.
function(bound_case name lines expected)
  cmake_parse_arguments(PARSE_ARGV 3 arg "FAILS" "" "")
  string(REPLACE ";" "\n" text "${lines}")
  file(WRITE ${WORK}/${name}.S "${text}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DOBJECTS=${WORK}/graph.o -DENTRY=${WORK}/${name}.S -DELF=${WORK}/driver.elf
                          -DNM=${NM} -P ${SCRIPT}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \n]+" " " out "${out}")
  string(SUBSTRING "${out}" 0 600 out)
  if(arg_FAILS AND status EQUAL 0)
    set(failures ${failures} "${name}: the build went on" PARENT_SCOPE)
  elseif(NOT arg_FAILS AND NOT status EQUAL 0)
    set(failures ${failures} "${name}: the build failed: ${out}" PARENT_SCOPE)
  elseif(NOT out MATCHES "${expected}")
    set(failures ${failures} "${name}: no \"${expected}\" in: ${out}" PARENT_SCOPE)
  endif()
endfunction()

# Enter 38 > Deep 2 > Feed 20 > Define 32 beats Feed's indirect call of
# Out (8): 92 bytes.
set(fits "# stack entries: Enter" "# stack: Enter 38 Deep Out" "# stack: Deep 2 Feed" "# stack indirect: Out"
         "# stack: Out 8")
bound_case(fits "${fits}" "at most 92 of its [0-9]+ bytes, [0-9]+ kept for interrupts, along Enter 38 > Deep 2 > Feed 20 > Define 32")
bound_case(deep "${fits};# stack: Enter 200 Deep" "needs 254 bytes, more than the [0-9]+ of its StackSize" FAILS)
bound_case(unknown "${fits};# stack: Out 8 Missing" "no frame known for Enter > Deep > Feed > __indirect_call > Out > Missing" FAILS)
bound_case(cycle "${fits};# stack: Out 8 Deep" "Out calls Deep, which leads back to it" FAILS)
bound_case(dynamic "${fits};# stack: Out 8 Grows" "Grows: a frame of dynamic size" FAILS)
bound_case(unread "${fits};# stack: Out eight" "cannot read \"# stack: Out eight\"" FAILS)
bound_case(noentry "# stack: Enter 38" "names no entry" FAILS)
# The chain through Enter is its frame and 54 bytes: as deep as the room
# the interrupts leave, and a byte deeper, into that room.  StackSize and
# InterruptRoom as the script read them: the figures it leaves beside the
# ELF file, behind the bound.
file(READ ${WORK}/driver.elf.stack figures)
if(NOT figures MATCHES "^[0-9]+ ([0-9]+) ([0-9]+)")
  message(FATAL_ERROR "stack bound: no figures in ${WORK}/driver.elf.stack")
endif()
set(size ${CMAKE_MATCH_1})
set(room ${CMAKE_MATCH_2})
math(EXPR own "${size} - ${room}")
math(EXPR fill "${own} - 54")
math(EXPR over "${own} - 53")
math(EXPR needs "${own} + 1")
bound_case(full "${fits};# stack: Enter ${fill} Deep" "at most ${own} of its ${size} bytes, ${room} kept for interrupts")
bound_case(interrupts "${fits};# stack: Enter ${over} Deep"
           "needs ${needs} bytes, more than the ${own} of its StackSize of ${size} beside the InterruptRoom of ${room}" FAILS)

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "stack bound:\n  ${text}")
endif()
message(STATUS "stack bound: every case as expected")
