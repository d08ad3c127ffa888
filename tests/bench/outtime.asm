; OUTTIME.COM NAME: times console output through each DOS path, in cycles
; read with RDTSC, and writes the figures to NAME.TIM.
; OUTTIME.COM NAME PROGRAM [TAIL]: times one run of PROGRAM (a full name,
; with its extension) with TAIL, and writes that figure to NAME.TIM.
;
; The text is a block of 4000 bytes, 50 lines of 78 characters and CR LF:
; plain, or with ESC[1;31m and ESC[0m in every line.  Each path writes the
; whole block, three times over; the least of the three counts (a timer
; tick may fall into one).  NAME.TIM holds a dword for each, in this order,
; first the plain block, then the coloured one:
;   40h 4000 bytes a call, 40h 80 bytes a call, 40h 1 byte a call,
;   09h the 4000 bytes as one string, 02h each byte, 06h each byte.
; For a program, NAME.TIM holds its dword alone.
        org 100h
        bits 16

BLOCK   equ 4000
LINE    equ 80
REPEATS equ 3

start:
        mov sp, stack_top
        cld
        call bench_start
        cmp byte [si], 0Dh
        je paths
        jmp program

; ---- Each path, plain and coloured.

paths:  mov di, block               ; the plain block
        call plain_lines
        mov di, results
        call every_path
        push di
        mov di, block               ; the coloured block
        mov cx, BLOCK / LINE
.line:  push cx
        mov si, colour_on
        call copy_string
        mov cx, 33
        mov al, 'r'
        rep stosb
        mov si, colour_off
        call copy_string
        mov cx, 34
        mov al, 'w'
        rep stosb
        mov ax, 0A0Dh
        stosw
        pop cx
        loop .line
        pop di
        call every_path
        jmp write_results

; DI: the block of 50 plain lines, each its own letter.
plain_lines:
        mov cx, BLOCK / LINE
        mov bl, 'a'
.line:  push cx
        mov al, bl
        mov cx, LINE - 2
        rep stosb
        mov ax, 0A0Dh
        stosw
        inc bl
        cmp bl, 'z'
        jbe .next
        mov bl, 'a'
.next:  pop cx
        loop .line
        ret

; The block through the six paths, their least counts stored at DI on.
every_path:
        mov bx, path_40h_block
        call least
        mov bx, path_40h_line
        call least
        mov bx, path_40h_byte
        call least
        mov bx, path_09h
        call least
        mov bx, path_02h
        call least
        mov bx, path_06h
        call least
        ret

; The least count of REPEATS runs of the path at BX, stored at DI.
least:  mov dword [di], 0FFFFFFFFh
        mov cx, REPEATS
.again: push cx
        push bx
        rdtsc
        mov [began], eax
        call bx
        rdtsc
        sub eax, [began]
        pop bx
        pop cx
        cmp eax, [di]
        jae .more
        mov [di], eax
.more:  loop .again
        add di, 4
        ret

path_40h_block:
        mov ah, 40h
        mov bx, 1
        mov cx, BLOCK
        mov dx, block
        int 21h
        ret

path_40h_line:
        mov dx, block
.next:  mov ah, 40h
        mov bx, 1
        mov cx, LINE
        int 21h
        add dx, LINE
        cmp dx, block + BLOCK
        jb .next
        ret

path_40h_byte:
        mov dx, block
.next:  mov ah, 40h
        mov bx, 1
        mov cx, 1
        int 21h
        inc dx
        cmp dx, block + BLOCK
        jb .next
        ret

path_09h:
        mov byte [block + BLOCK], '$'
        mov ah, 09h
        mov dx, block
        int 21h
        ret

path_02h:
        mov ah, 02h
        jmp each_byte
path_06h:
        mov ah, 06h
each_byte:
        mov si, block
.next:  mov dl, [si]
        push ax
        int 21h
        pop ax
        inc si
        cmp si, block + BLOCK
        jb .next
        ret

; ---- A program's run.

program:
        call take_program
        rdtsc
        mov [began], eax
        call run_program
        rdtsc
        sub eax, [began]
        mov di, results
        stosd

; ---- NAME.TIM: the counts from results to DI.

write_results:
        mov cx, di
        sub cx, results
        mov si, results
        mov dx, file_name
        call save_file
        mov ax, 4C00h
        int 21h

%include "helpers.inc"
%include "program.inc"

; The NUL-ended string at SI to DI, without its NUL.
copy_string:
        lodsb
        test al, al
        jz .done
        stosb
        jmp copy_string
.done:  ret

colour_on  db 27, '[1;31m', 0
colour_off db 27, '[0m', 0

        section .bss
began       resd 1
results     resd 16
block       resb BLOCK + 1
            resb 512
stack_top:
