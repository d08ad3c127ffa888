/* TAVIKDRV.COM: a flat image from offset 100h.  The file holds the jump to
   the start, the resident part and the start-up code.  Resident, from
   offset 0 of the PSP on:
   - the bytes of a sequence being read and the driver's stack, which need
     no first value, over the PSP's start: once the driver stays resident
     nothing reads the PSP, and DOS writes into it (the caller's SS:SP at
     2Eh) only on the call that ends the start;
   - the resident part (the interrupt entries and the C++ they call, with
     their data and the variables that need a first value), which the
     start-up code moves down from the file;
   - the other variables and the reassignments, which need none, over the
     start-up code (install.cpp and the .transient.text of entry.S); they
     are not in the file, and nothing clears them.
   The stack lies above the sequence bytes, which an overflow would reach
   before anything else. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)
StackSize = 120;
SECTIONS
{
  .low 0 (NOLOAD) : {
    *sequence.cpp.o(.bss.*HeldE)
    StackBottom = .;
    . += StackSize;
    StackTop = .;
  }
  . = 0x100;
  .start : { KEEP(*(.text.start)) . = ALIGN(4); }
  ResidentLoad = .;
  .resident StackTop : AT(ResidentLoad) {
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
    *(.bss .bss.*) *(COMMON)
    . = ALIGN(2);
  }
  __resident_end = .;
  /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.init_array*) *(.fini_array*) }
}
