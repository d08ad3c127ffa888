/* TAVIKDRV.COM: a flat image from offset 100h.  The resident part comes
   first: the jump to the start, the interrupt entries and the C++ they
   call, with their data.  Then the start-up code (install.cpp and the
   .text.transient of entry.S), which the variables, the reassignments and
   the stack overlay once the driver stays resident: they are cleared only
   then, by GoResident, and are not in the file. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)
SECTIONS
{
  . = 0x100;
  .resident : {
    KEEP(*(.text.start))
    *(EXCLUDE_FILE(*install.cpp.o) .text EXCLUDE_FILE(*install.cpp.o) .text.*)
    *(EXCLUDE_FILE(*install.cpp.o) .rodata EXCLUDE_FILE(*install.cpp.o) .rodata.*)
    *(EXCLUDE_FILE(*install.cpp.o) .data EXCLUDE_FILE(*install.cpp.o) .data.*)
  }
  . = ALIGN(2);
  __transient_start = .;
  .transient : {
    *(.text.transient)
    *install.cpp.o(.text .text.* .rodata .rodata.* .data .data.*)
  }
  __transient_end = .;
  .bss __transient_start (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*) *(COMMON)
    . = ALIGN(2);
    . += 512;
    __stack_top = .;
  }
  __resident_end = .;
  /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.init_array*) *(.fini_array*) }
}
