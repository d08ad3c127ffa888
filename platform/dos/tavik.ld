/* TAVIK.EXE's image: one flat segment from offset 100h, as in a .COM. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)
SECTIONS
{
  . = 0x100;
  .text : { KEEP(*(.text.start)) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*) *(COMMON)
    __bss_end = .;
  }
  __image_end = .;
  /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.init_array*) *(.fini_array*) }
}
