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
        mov si, 81h
.blank: lodsb
        cmp al, ' '
        je .blank
        dec si
        mov di, file_name
.name:  lodsb
        cmp al, ' '
        jbe .named
        stosb
        jmp .name
.named: mov dword [di], '.TIM'
        mov byte [di + 4], 0
        mov ah, 3Ch
        xor cx, cx
        mov dx, file_name
        int 21h
        jc .exit
        mov bx, ax
        mov ah, 40h
        mov cx, 4
        mov dx, size
        int 21h
        mov ah, 3Eh
        int 21h
.exit:  mov ax, 4C00h
        int 21h

size      dd 0
file_name times 80 db 0
          times 256 db 0
stack_top:
