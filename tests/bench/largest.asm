; LARGEST.COM NAME: writes the size of the largest free memory block, in
; bytes (a dword), to NAME.TIM.
        org 100h
        bits 16

start:
        mov sp, stack_top
        mov ah, 4Ah                 ; only its own memory
        mov bx, (stack_top - $$ + 100h + 15) / 16
        int 21h
        mov ah, 48h
        mov bx, 0FFFFh
        int 21h
        movzx eax, bx
        shl eax, 4
        mov [size], eax
        mov di, file_name
        mov eax, '.TIM'
        call take_name
        mov dx, file_name
        mov si, size
        mov cx, 4
        call save_file
        mov ax, 4C00h
        int 21h

%include "helpers.inc"

size      dd 0
file_name times 80 db 0
          times 256 db 0
stack_top:
