/* SCREEN.COM: a flat image from offset 100h, its row buffer behind it. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)
SECTIONS
{
  . = 0x100;
  .text : { *(.text*) }
  .bss (NOLOAD) : { *(.bss*) }
  /DISCARD/ : { *(.note*) *(.comment) *(.eh_frame) }
}
