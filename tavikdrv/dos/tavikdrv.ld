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
  ResidentLoad = .;
  .resident 0x40 : AT(ResidentLoad) {
    ResidentStart = .;
    *(EXCLUDE_FILE(*install.cpp.o) .text EXCLUDE_FILE(*install.cpp.o) .text.*)
    *(EXCLUDE_FILE(*install.cpp.o) .rodata EXCLUDE_FILE(*install.cpp.o) .rodata.*)
    *(EXCLUDE_FILE(*install.cpp.o) .data EXCLUDE_FILE(*install.cpp.o) .data.*)
    . = ALIGN(2);
    ResidentDataEnd = .;
  }
  .transient (ResidentLoad + SIZEOF(.resident)) : AT(ResidentLoad + SIZEOF(.resident)) {
    *(.transient.text)
    *install.cpp.o(.text .text.* .rodata .rodata.* .data .data.*)
  }
  .bss ResidentDataEnd (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*) *(COMMON)
    . = ALIGN(2);
    . += 224;
    __stack_top = .;
  }
  __resident_end = .;
  ResidentClearSize = __resident_end - __bss_start;
  /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.init_array*) *(.fini_array*) }
}
