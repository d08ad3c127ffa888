; PUTKEYS.COM WORD...: places keys in the BIOS keyboard buffer and ends, so
; that whatever reads the keyboard next (the DOSBox shell at its prompt)
; gets them.  Each WORD is a key in hexadecimal, scan code << 8 | character,
; as INT 16h returns it; the standard buffer takes 15.
        org 100h
        bits 16

start:  mov si, 81h
.next:  lodsb
        cmp al, ' '
        je .next
        cmp al, 0Dh
        je .done
        xor cx, cx                  ; the word
.digit: cmp al, '9'
        jbe .number
        or al, 20h
        sub al, 'a' - 10
        jmp .add
.number:
        sub al, '0'
.add:   shl cx, 4
        or cl, al
        lodsb
        cmp al, ' '
        je .put
        cmp al, 0Dh
        jne .digit
.put:   push ax
        mov ah, 05h
        int 16h
        pop ax
        cmp al, 0Dh
        jne .next
.done:  mov ax, 4C00h
        int 21h
