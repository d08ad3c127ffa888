# tavik_dos_image(TARGET FILE file SOURCES src... LINKER_SCRIPT ld
#                 SIZE script... [SECTIONS name...] [HEADER asm FLAT bin]
#                 [CXX_FLAGS flag...] [LINK_FLAGS option...])
#
# One DOS program: SOURCES (C++ and GNU assembler) as 16-bit real-mode
# code with the DOS flags, linked by LINKER_SCRIPT into the ELF file of
# target TARGET_elf (TARGET.elf), whose bytes objcopy makes the flat image
# FILE (SECTIONS alone, when given).  With HEADER, the flat image goes to
# FLAT instead, and FILE is the header's section .exe, the assembly file
# taking the image in with .incbin from the build folder.  The target
# TARGET makes FILE, and at each build, made afresh or not, runs the
# scripts SIZE, which print the program's size and other figures and may
# fail the build (-DFILE, and -DELF and -DNM for its symbols, -DOBJECTS
# its object files joined by ":").  CXX_FLAGS and LINK_FLAGS are the
# program's own, stated where it is made.
function(tavik_dos_image target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FILE;LINKER_SCRIPT;HEADER;FLAT"
    "SOURCES;SECTIONS;CXX_FLAGS;LINK_FLAGS;SIZE")
  set(elf ${target}_elf)
  add_executable(${elf} ${arg_SOURCES})
  target_include_directories(${elf} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${elf} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:${TAVIK_DOS_FLAGS} -ffunction-sections -fdata-sections -mregparm=3
      -mpreferred-stack-boundary=2 -fomit-frame-pointer ${arg_CXX_FLAGS}>
    $<$<COMPILE_LANGUAGE:ASM>:-m16>)
  target_link_options(${elf} PRIVATE -m16 -nostdlib -static -no-pie
    -Wl,-T,${arg_LINKER_SCRIPT} -Wl,--gc-sections -Wl,--build-id=none -Wl,--no-warn-rwx-segments ${arg_LINK_FLAGS})
  set_target_properties(${elf} PROPERTIES
    POSITION_INDEPENDENT_CODE OFF
    LINK_DEPENDS ${arg_LINKER_SCRIPT}
    OUTPUT_NAME ${target}.elf
    SUFFIX "")

  set(sections "")
  foreach(section IN LISTS arg_SECTIONS)
    list(APPEND sections -j ${section})
  endforeach()
  get_filename_component(name ${arg_FILE} NAME)
  set(size "")
  foreach(script IN LISTS arg_SIZE)
    list(APPEND size COMMAND ${CMAKE_COMMAND} -DFILE=${arg_FILE} -DELF=$<TARGET_FILE:${elf}> -DNM=${CMAKE_NM}
      "-DOBJECTS=$<JOIN:$<TARGET_OBJECTS:${elf}>,:>" -P ${script})
  endforeach()
  if(arg_HEADER)
    add_custom_command(
      OUTPUT ${arg_FLAT}
      COMMAND ${CMAKE_OBJCOPY} -O binary ${sections} $<TARGET_FILE:${elf}> ${arg_FLAT}
      DEPENDS ${elf}
      COMMENT "Flat image of ${name}")
    get_filename_component(header ${arg_HEADER} NAME_WE)
    set(object ${CMAKE_BINARY_DIR}/${header}.o)
    add_custom_command(
      OUTPUT ${arg_FILE}
      COMMAND ${CMAKE_ASM_COMPILER} -c -Wa,-I,${CMAKE_BINARY_DIR} -o ${object} ${arg_HEADER}
      COMMAND ${CMAKE_OBJCOPY} -O binary -j .exe ${object} ${arg_FILE}
      DEPENDS ${arg_FLAT} ${arg_HEADER}
      COMMENT "${name}"
      VERBATIM)
  else()
    add_custom_command(
      OUTPUT ${arg_FILE}
      COMMAND ${CMAKE_OBJCOPY} -O binary ${sections} $<TARGET_FILE:${elf}> ${arg_FILE}
      DEPENDS ${elf}
      COMMENT "${name}"
      VERBATIM)
  endif()
  add_custom_target(${target} ALL ${size} DEPENDS ${arg_FILE} VERBATIM)
endfunction()
