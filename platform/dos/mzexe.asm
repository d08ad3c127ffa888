; TAVIK.EXE: the flat image behind a 32-byte MZ header.  No relocations;
; CS and SS are FFF0h relative to the load segment, which is the PSP's
; segment + 10h, so CS = DS = SS = the PSP's segment as in a .COM.  The
; memory asked for makes the segment 64 KB, with the stack at its top.
        bits 16
        org 0

header:
        db 'MZ'
        dw file_size % 512                ; bytes in the last page
        dw (file_size + 511) / 512        ; pages of 512 bytes
        dw 0                              ; relocations
        dw (image - header) / 16          ; header paragraphs
        dw extra_paragraphs               ; minimum memory behind the image
        dw extra_paragraphs               ; maximum: no more than that
        dw 0FFF0h                         ; SS
        dw 0FFFEh                         ; SP
        dw 0                              ; checksum
        dw 0100h                          ; IP
        dw 0FFF0h                         ; CS
        dw 1Ch                            ; relocation table offset
        dw 0                              ; overlay
        times 32 - ($ - header) db 0

image:
        incbin "tavik.bin"
image_end:

file_size equ image_end - header
image_size equ image_end - image
; From the load segment the program owns 64 KB less the PSP's 256 bytes.
extra_paragraphs equ 0FF0h - (image_size + 15) / 16
