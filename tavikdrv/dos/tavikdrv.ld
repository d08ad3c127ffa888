/* TAVIKDRV.COM: a flat image from offset 100h.  The file holds the jump to
   the start, the resident part and the start-up code.  Resident, from
   offset 0 of the PSP on:
   - the bytes of a sequence being read and the driver's stack, which need
     no first value, over the PSP and the file's first bytes: once the
     driver stays resident nothing reads the PSP, and DOS writes into it
     (the caller's SS:SP at 2Eh) only on the call that ends the start;
   - the resident part (the interrupt entries and the C++ they call, with
     their data and the variables that need a first value), which the
     start-up code moves down from the file, where it lies no lower;
   - the other variables and the reassignments, which need none, over the
     start-up code (install.cpp and the .transient.text of entry.S); they
     are not in the file, and nothing clears them.
   The stack lies above the sequence bytes, which an overflow would reach
   before anything else.  It holds the driver's own frames, which the
   build bounds (stack.cmake) within StackSize less InterruptRoom, and the
   frames of the hardware interrupts taken while the driver works, with
   interrupts on: InterruptRoom, as much as DOS gives a hardware interrupt
   in each of its own stacks (STACKS=9,128). */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)
InterruptRoom = 128;
StackSize = 120 + InterruptRoom;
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
  /* Where the stack reaches past the PSP, the file holds the resident part
     no lower than where it runs: the start-up code moves it down from the
     start, word by word, and runs behind it. */
  ResidentLoad = MAX(., StackTop);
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
