; SWALLOW.COM: a console driver of another make than TAVIKDRV, as a test
; stands in for one.  It stays resident and takes every key-reassignment
; sequence written whole in one call of INT 21h 40h (ESC "[" ... "p"):
; nothing of it reaches the screen, the call answers all bytes written.
; Everything else goes on to DOS.  It answers no installation check.
        org 100h
        bits 16

start:  jmp install

int21:  cmp ah, 40h
        jne .chain
        cmp cx, 3
        jb .chain
        push si
        mov si, dx
        cmp word [si], 5B1Bh        ; ESC "["
        jne .pass
        add si, cx
        cmp byte [si - 1], 'p'
        jne .pass
        pop si
        mov ax, cx
        push bp
        mov bp, sp
        and byte [bp + 6], 0FEh     ; the caller's flags: carry clear
        pop bp
        iret
.pass:  pop si
.chain: jmp far [cs:old21]

old21   dd 0

install:
        mov ax, 3521h
        int 21h
        mov [old21], bx
        mov [old21 + 2], es
        mov ax, 2521h
        mov dx, int21
        int 21h
        mov dx, install + 15        ; the PSP and the handler stay
        shr dx, 4
        mov ax, 3100h
        int 21h
