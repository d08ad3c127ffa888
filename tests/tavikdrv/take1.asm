; TAKE1.COM: reads one character from DOS (INT 21h 08h, no echo) and ends
; with INT 20h, as many .COM programs do, leaving the rest of whatever it
; read the first character of.
        org 100h
        bits 16

        mov ah, 08h
        int 21h
        int 20h
