; KEYTIME.COM NAME [BIOS|LINE]: times one INT 21h 0Ah read of the keys
; that NAME.KEY lists (words, scan code << 8 | character, as the BIOS
; stores them), in cycles read with RDTSC, and writes the figures to
; NAME.TIM.  With BIOS the keys are read as a full-screen program reads
; them, up to Enter: each waited for with INT 16h 01h, read with 00h and
; shown in video memory; with LINE the whole line, 80 cells, is drawn
; again after each key as well, as an editor keeps the line it edits on
; view.
;
; The BIOS keyboard buffer, emptied, gets the first 14 keys; a hook of
; INT 16h laid over whatever is there (a key driver among them) notes the
; cycle count of every read of a key (00h, 10h) and places the next key
; behind those waiting, so that the buffer never fills and any number of
; keys fit, then goes on to the handler before it.  Tests (01h, 11h) go
; on at once.  The hook costs the same with and without a driver.
;
; NAME.TIM: a dword, the cycles of the whole read; a word, the characters
; read; a word, the key reads noted; then a dword for each key read, its
; cycles from the start of the read; then the characters read.
        org 100h
        bits 16

MAXKEYS  equ 256
MAXREADS equ 512

start:
        mov sp, stack_top
        cld
        mov di, file_name
        mov eax, '.KEY'
        call take_name
        mov [ext_at], bx
        call skip_blanks
        mov al, [si]
        cmp al, 0Dh
        je .mode
        mov byte [bios], 1
        cmp al, 'L'
        jne .mode
        mov byte [bios], 2
.mode:  mov ax, 3D00h
        mov dx, file_name
        int 21h
        jc .keys_read
        mov bx, ax
        mov ah, 3Fh
        mov cx, MAXKEYS * 2
        mov dx, keys
        int 21h
        jc .closed
        shr ax, 1
        mov [key_count], ax
.closed:
        mov ah, 3Eh
        int 21h
.keys_read:
        mov ax, 3516h
        int 21h
        mov [old16], bx
        mov [old16 + 2], es
        push ds
        pop es
        mov ax, 2516h
        mov dx, hook16
        int 21h

        cli
        push es
        mov ax, 40h
        mov es, ax
        mov ax, [es:1Ah]            ; empty: the tail at the head
        mov [es:1Ch], ax
        pop es
        mov cx, 14
.fill:  call place_key
        loop .fill
        sti
        mov byte [line], 127
        rdtsc
        mov [began], eax
        cmp byte [bios], 0
        jne .bios
        mov ah, 0Ah
        mov dx, line
        int 21h
        jmp .read
.bios:  call read_bios
.read:  rdtsc
        sub eax, [began]
        mov [total], eax

        push ds
        mov ax, 2516h
        lds dx, [old16]
        int 21h
        pop ds
        cli
        push es                     ; what the read left is not for the next program
        mov ax, 40h
        mov es, ax
        mov ax, [es:1Ah]
        mov [es:1Ch], ax
        pop es
        sti

        mov al, [line + 1]
        xor ah, ah
        mov [read_count], ax
        mov bx, [ext_at]
        mov dword [bx], '.TIM'
        mov dx, file_name
        call create_file
        jc .exit
        mov ah, 40h
        mov cx, 8
        mov dx, total
        int 21h
        mov ah, 40h
        mov cx, [reads]
        shl cx, 2
        mov dx, stamps
        int 21h
        mov ah, 40h
        mov cx, [read_count]
        mov dx, line + 2
        int 21h
        mov ah, 3Eh
        int 21h
.exit:  mov ax, 4C00h
        int 21h

%include "helpers.inc"

; The keys up to Enter into the line, as a full-screen program takes
; them: each waited for, read, and shown at the screen's top left.
read_bios:
        push es
        push 0B800h
        pop es
        mov si, line + 2
        xor di, di
.wait:  mov ah, 01h
        int 16h
        jz .wait
        xor ah, ah
        int 16h
        cmp al, 0Dh
        je .done
        mov [si], al
        inc si
        mov ah, 07h
        stosw
        cmp byte [bios], 2
        jne .wait
        push si                     ; LINE: the line drawn again
        push di
        mov si, line + 2
        xor di, di
        mov cx, 80
.cell:  lodsb
        stosw
        loop .cell
        pop di
        pop si
        jmp .wait
.done:  pop es
        mov ax, si
        sub ax, line + 2
        mov [line + 1], al
        ret

; INT 16h: a read of a key (00h, 10h) is noted, and the next key goes into
; the BIOS buffer behind those waiting; a test (01h, 11h) goes on at once.
hook16:
        test ah, 0EEh
        jnz .chain
        test ah, 1
        jnz .chain
        push eax
        push edx
        push bx
        push ds
        mov bx, cs
        mov ds, bx
        rdtsc
        sub eax, [began]
        mov bx, [reads]
        cmp bx, MAXREADS
        jae .noted
        shl bx, 2
        mov [stamps + bx], eax
        inc word [reads]
.noted: call place_key
        pop ds
        pop bx
        pop edx
        pop eax
.chain: jmp far [cs:old16]

; The next key, if any is left, at the tail of the BIOS buffer (DS = CS).
place_key:
        mov bx, [next_key]
        cmp bx, [key_count]
        jae .done
        inc word [next_key]
        shl bx, 1
        mov dx, [keys + bx]
        push es
        mov bx, 40h
        mov es, bx
        mov bx, [es:1Ch]            ; the tail
        mov [es:bx], dx
        add bx, 2
        cmp bx, [es:82h]            ; the buffer's end
        jb .stored
        mov bx, [es:80h]
.stored:
        mov [es:1Ch], bx
        pop es
.done:  ret

bios       db 0                     ; the keys are read through INT 16h: 1, 2 drawing the line
old16      dd 0
next_key   dw 0
key_count  dw 0
total      dd 0                     ; total, read_count, reads: NAME.TIM's head
read_count dw 0
reads      dw 0

        section .bss
began      resd 1
ext_at     resw 1
file_name  resb 80
line       resb 130
keys       resw MAXKEYS
stamps     resd MAXREADS
           resb 512
stack_top:
