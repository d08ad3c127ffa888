# The bound of TAVIKDRV's own stack, a build figure: the deepest chain of
# frames from every entry onto that stack, summed, must fit in StackSize
# less InterruptRoom, the bytes kept there for the frames of hardware
# interrupts, which the driver takes with interrupts on.
#
# The C++ frames and calls come from the compiler: each object's call
# graph (-fcallgraph-info=su, a .ci file beside the .o), whose nodes carry
# the frame in bytes, the return address included.  The entry code's come
# from entry.S, in lines of the form
#   # stack: NAME BYTES CALLEE...   NAME puts BYTES on the stack, return
#                                   address included, and calls CALLEE...
#   # stack entries: NAME...        where the driver's stack is taken
#   # stack indirect: NAME...       what the C++ code calls through pointers
# A frame the compiler cannot bound, a call with no known frame, or a
# chain that calls itself fails the build, as a bound above that room does.
# The bound, StackSize and InterruptRoom go to <elf>.stack as well.
# Calls made from inline assembly are not in the compiler's graph: the
# resident C++ makes none.
#
# cmake -DOBJECTS=<objects, joined by ":"> -DELF=<elf> -DNM=<nm> [-DENTRY=<file>]
#       -P stack.cmake
# (ENTRY: the entry code, entry.S beside this script when not given)

cmake_minimum_required(VERSION 3.25)
set(problems "")
string(REPLACE ":" ";" OBJECTS "${OBJECTS}")  # joined by ":", which a shell leaves alone
if(NOT ENTRY)
  set(ENTRY ${CMAKE_CURRENT_LIST_DIR}/entry.S)
endif()

# The C++ call graphs.
foreach(object IN LISTS OBJECTS)
  string(REGEX REPLACE "\\.o(bj)?$" ".ci" graph "${object}")
  if(NOT EXISTS "${graph}")
    continue()
  endif()
  file(STRINGS "${graph}" lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "^node: { title: \"([^\"]+)\" label: \"([^(\"]*)\\(.*\\\\n([0-9]+) bytes \\(([a-z,]+)\\)\"")
      set(name "${CMAKE_MATCH_1}")
      set(frame_${name} ${CMAKE_MATCH_3})
      set(kind_${name} ${CMAKE_MATCH_4})
      string(REGEX REPLACE ".*[ :]" "" shown_${name} "${CMAKE_MATCH_2}")  # "uint8_t* {anonymous}::EntryOf": EntryOf
    elseif(line MATCHES "^edge: { sourcename: \"([^\"]+)\" targetname: \"([^\"]+)\"")
      list(APPEND calls_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    endif()
  endforeach()
endforeach()

# The entry code's.
set(entries "")
file(STRINGS "${ENTRY}" lines REGEX "^# stack")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "[ \t]+" ";" words "${line}")
  list(REMOVE_AT words 0 1)
  if(line MATCHES "^# stack entries:")
    list(REMOVE_AT words 0)
    list(APPEND entries ${words})
  elseif(line MATCHES "^# stack indirect:")
    list(REMOVE_AT words 0)
    list(APPEND calls___indirect_call ${words})
  elseif(line MATCHES "^# stack: [A-Za-z_][A-Za-z0-9_]* [0-9]+")
    list(POP_FRONT words name frame)
    set(frame_${name} ${frame})
    list(APPEND calls_${name} ${words})
  else()
    list(APPEND problems "entry.S: cannot read \"${line}\"")
  endif()
endforeach()
set(frame___indirect_call 0)

# The deepest chain from NAME: its bytes in depth_NAME, the chain in
# chain_NAME.  ON_WAY holds the chain that led here, to find a cycle.
function(deepest name on_way)
  if(DEFINED depth_${name})
    return()
  endif()
  if(NOT DEFINED frame_${name})
    set(depth_${name} 0 PARENT_SCOPE)
    set(chain_${name} "${name}?" PARENT_SCOPE)
    list(JOIN on_way " > " way)
    string(REGEX REPLACE "^ > " "" way "${way} > ${name}")
    set(problems ${problems} "no frame known for ${way}" PARENT_SCOPE)
    return()
  endif()
  if(DEFINED kind_${name} AND NOT kind_${name} MATCHES "^(static|dynamic,bounded)$")
    list(APPEND problems "${shown_${name}}: a frame of ${kind_${name}} size")
  endif()
  set(best 0)
  set(best_chain "")
  foreach(callee IN LISTS calls_${name})
    if(callee IN_LIST on_way OR callee STREQUAL name)
      list(APPEND problems "${name} calls ${callee}, which leads back to it")
      continue()
    endif()
    deepest(${callee} "${on_way};${name}")
    if(depth_${callee} GREATER best)
      set(best ${depth_${callee}})
      set(best_chain " > ${chain_${callee}}")
    endif()
  endforeach()
  math(EXPR depth "${frame_${name}} + ${best}")
  set(depth_${name} ${depth} PARENT_SCOPE)
  set(shown ${name})
  if(DEFINED shown_${name})
    set(shown ${shown_${name}})
  endif()
  set(chain_${name} "${shown} ${frame_${name}}${best_chain}" PARENT_SCOPE)
  set(problems ${problems} PARENT_SCOPE)
endfunction()

set(bound 0)
set(chain "")
foreach(entry IN LISTS entries)
  deepest(${entry} "")
  if(depth_${entry} GREATER bound)
    set(bound ${depth_${entry}})
    set(chain "${chain_${entry}}")
  endif()
endforeach()
if(NOT entries)
  list(APPEND problems "entry.S names no entry (# stack entries:)")
endif()

# The value of the linker script's symbol NAME, in decimal, in VARIABLE.
function(symbol name variable)
  string(REGEX MATCH "([0-9a-f]+) [A-Za-z] ${name}\n" found "${symbols}")
  if(NOT found)
    message(FATAL_ERROR "no ${name} in ${ELF}")
  endif()
  math(EXPR value "0x${CMAKE_MATCH_1}" OUTPUT_FORMAT DECIMAL)
  set(${variable} ${value} PARENT_SCOPE)
endfunction()
execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols)
symbol(StackSize size)
symbol(InterruptRoom room)
math(EXPR own "${size} - ${room}")
message(STATUS "TAVIKDRV stack: at most ${bound} of its ${size} bytes, ${room} kept for interrupts, along ${chain}")
file(WRITE ${ELF}.stack "${bound} ${size} ${room}\n")  # for the DOSBox suite, which measures the run beside it
if(problems)
  list(REMOVE_DUPLICATES problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "TAVIKDRV's stack cannot be bounded:\n  ${text}")
endif()
if(bound GREATER own)
  message(FATAL_ERROR "TAVIKDRV's stack needs ${bound} bytes, more than the ${own} of its StackSize of ${size} "
                      "beside the InterruptRoom of ${room}")
endif()
