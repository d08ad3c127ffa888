/* TAVIKDRV.COM: a flat image from offset 100h.  The file holds the jump to
   the start, the resident part and the start-up code.  The resident part
   (the interrupt entries and the C++ they call, with their data) runs at
   offset 40h: the start-up code moves it there, over the part of the PSP
   that a resident program no longer needs.  Its variables, the
   reassignments and the stack follow it, over the start-up code (install.cpp
   and the .transient.text of entry.S); they are cleared only then, by
   GoResident, and are not in the file. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)
SECTIONS
{
  . = 0x100;
  .start : { KEEP(*(.text.start)) . = ALIGN(4); }
  __resident_load = .;
  .resident 0x40 : AT(__resident_load) {
    __resident_start = .;
    *(EXCLUDE_FILE(*install.cpp.o) .text EXCLUDE_FILE(*install.cpp.o) .text.*)
    *(EXCLUDE_FILE(*install.cpp.o) .rodata EXCLUDE_FILE(*install.cpp.o) .rodata.*)
    *(EXCLUDE_FILE(*install.cpp.o) .data EXCLUDE_FILE(*install.cpp.o) .data.*)
    . = ALIGN(2);
    __resident_data_end = .;
  }
  .transient (__resident_load + SIZEOF(.resident)) : AT(__resident_load + SIZEOF(.resident)) {
    *(.transient.text)
    *install.cpp.o(.text .text.* .rodata .rodata.* .data .data.*)
  }
  .bss __resident_data_end (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*) *(COMMON)
    . = ALIGN(2);
    . += 256;
    __stack_top = .;
  }
  __resident_end = .;
  /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.init_array*) *(.fini_array*) }
}
