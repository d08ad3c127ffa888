# TAVIK.EXE: the flat image tavik.bin behind a 32-byte MZ header, the
# whole file one section that objcopy writes out as it stands.  No
# relocations; CS and SS are FFF0h relative to the load segment, which is
# the PSP's segment + 10h, so CS = DS = SS = the PSP's segment as in a
# .COM.  The memory asked for makes the segment 64 KB, with the stack at
# its top.

        .section .exe,"a"
header:
        .ascii  "MZ"
        .word   file_size % 512            # bytes in the last page
        .word   (file_size + 511) / 512    # pages of 512 bytes
        .word   0                          # relocations
        .word   (image - header) / 16      # header paragraphs
        .word   extra_paragraphs           # minimum memory behind the image
        .word   extra_paragraphs           # maximum: no more than that
        .word   0xFFF0                     # SS
        .word   0xFFFE                     # SP
        .word   0                          # checksum
        .word   0x0100                     # IP
        .word   0xFFF0                     # CS
        .word   0x1C                       # relocation table offset
        .word   0                          # overlay
        .org    header + 32, 0

image:
        .incbin "tavik.bin"
image_end:

        file_size = image_end - header
        image_size = image_end - image
# From the load segment the program owns 64 KB less the PSP's 256 bytes.
        extra_paragraphs = 0xFF0 - (image_size + 15) / 16
