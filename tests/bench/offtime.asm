; OFFTIME.COM NAME W FILE [BLOCK]: writes FILE to the console (handle 1)
; in INT 21h 40h calls of BLOCK bytes each, or in one call without BLOCK.
; OFFTIME.COM NAME X PROGRAM [TAIL]: runs PROGRAM (a full name, with its
; extension) with TAIL.
; OFFTIME.COM NAME C CYCLES: keeps interrupts off for CYCLES cycles, as
; RDTSC counts them: the check of the measure.
;
; Meanwhile it measures the longest stretch with interrupts off: the timer
; (PIT channel 0) ticks at about 20 kHz, every DIVISOR of its 1193182 Hz
; clock, and the hook of IRQ 0 (INT 08h) reads RDTSC at every tick and
; keeps the longest gap between two ticks.  A tick that comes while
; interrupts are off waits for them (the ones behind it are lost), so the
; longest gap less the period, timed over 16 ticks before the work, is the
; longest stretch, less up to a period.  The C runs check it: under DOSBox
; (cycles=fixed 10000, a period of 503 cycles) 5,000 and 50,000 cycles
; with interrupts off, begun just after a tick, measure as 4,540 and
; 49,540, the gap less the period.  The hook hands every tick that the BIOS
; clock's 18.2 Hz would have had to the INT 08h handler before it (which
; ends the interrupt at the PIC), and ends the others itself; the timer
; and the vector go back as they were at the end.
;
; NAME.TIM: three dwords, the longest gap, the cycles of the 16 ticks
; before the work, and the ticks.
        org 100h
        bits 16

DIVISOR equ 60                      ; 1193182 / 60: 19886 Hz

start:
        mov sp, stack_top
        cld
        call bench_start
        lodsb
        and al, 0DFh                ; the letter in upper case
        cmp al, 'W'
        je write
        cmp al, 'X'
        je program
        cmp al, 'C'
        je check
        jmp leave

; ---- W: the file in blocks.

write:  mov di, data_name
        call take_word
        call number
        mov [block], cx
        mov ah, 48h                 ; 64 KB for the file
        mov bx, 1000h
        int 21h
        jc leave
        mov [buffer], ax
        mov ax, 3D00h
        mov dx, data_name
        int 21h
        jc leave
        mov bx, ax
        push ds
        mov ds, [buffer]
        mov ah, 3Fh
        mov cx, 0FFF0h
        xor dx, dx
        int 21h
        pop ds
        jc leave
        mov [size], ax
        mov ah, 3Eh
        int 21h
        cmp word [block], 0
        jne .timed
        mov ax, [size]
        mov [block], ax
.timed: call timer_on
        mov si, [size]              ; the bytes left
        mov bp, [block]
        xor dx, dx
        push ds
        mov ds, [buffer]
.next:  test si, si
        jz .done
        mov cx, bp
        cmp cx, si
        jbe .call
        mov cx, si
.call:  mov ah, 40h
        mov bx, 1
        int 21h
        add dx, cx
        sub si, cx
        jmp .next
.done:  pop ds
        jmp timed_end

; ---- X: a program's run.

program:
        call take_program
        call timer_on
        call run_program
        jmp timed_end

; ---- C: interrupts off for ECX cycles.

check:  call number
        call timer_on
        cli
        rdtsc
        mov ebx, eax
.spin:  rdtsc
        sub eax, ebx
        cmp eax, ecx
        jb .spin
        sti

timed_end:
        call timer_off
        mov dx, file_name
        mov si, longest
        mov cx, 12
        call save_file
leave:  mov ax, 4C00h
        int 21h

%include "helpers.inc"
%include "program.inc"

; The decimal number at SI, after its blanks, in ECX (0 when there is none).
number: call skip_blanks
        xor ecx, ecx
.digit: movzx eax, byte [si]
        sub al, '0'
        cmp al, 9
        ja .done
        imul ecx, ecx, 10
        add ecx, eax
        inc si
        jmp .digit
.done:  ret

; Two more ticks, interrupts on.
two_ticks:
        mov eax, [ticks]
        add eax, 2
.wait:  sti
        hlt
        cmp [ticks], eax
        jb .wait
        ret

; The hook in INT 08h and the timer fast, both at once with interrupts
; off; then the period, timed over 16 ticks from the first one on.
timer_on:
        mov ax, 3508h
        int 21h
        mov [old08], bx
        mov [old08 + 2], es
        push ds
        pop es
        push ds
        xor ax, ax
        mov ds, ax
        cli
        mov word [8 * 4], tick
        mov [8 * 4 + 2], cs
        pop ds
        mov al, 34h                 ; channel 0, low byte then high byte, mode 2
        out 43h, al
        jmp short $ + 2             ; the timer's time between two accesses
        mov al, DIVISOR & 0FFh
        out 40h, al
        jmp short $ + 2
        mov al, DIVISOR >> 8
        out 40h, al
        sti
        call two_ticks
        mov ebx, [last]
        mov eax, [ticks]
        add eax, 16
.wait:  hlt
        cmp [ticks], eax
        jb .wait
        mov eax, [last]
        sub eax, ebx
        mov [period16], eax
        ret

; Two more ticks, so that a stretch at the end is measured; then the timer
; as the BIOS set it (mode 3, 65536: 18.2 Hz) and the vector before ours.
timer_off:
        call two_ticks
        push ds
        xor ax, ax
        mov ds, ax
        cli
        mov al, 36h                 ; channel 0, low byte then high byte, mode 3
        out 43h, al
        jmp short $ + 2
        xor al, al
        out 40h, al
        jmp short $ + 2
        out 40h, al
        mov eax, [cs:old08]
        mov [8 * 4], eax
        sti
        pop ds
        ret

; INT 08h: the gap since the last tick, and the tick on to the handler
; before ours each time the BIOS clock's share of ticks makes one whole.
tick:   push ds
        push eax
        push edx
        push cs
        pop ds
        rdtsc
        cmp dword [ticks], 0
        je .stamp
        mov edx, eax
        sub edx, [last]
        cmp edx, [longest]
        jbe .stamp
        mov [longest], edx
.stamp: mov [last], eax
        inc dword [ticks]
        add word [clock], DIVISOR
        jc .chain
        mov al, 20h                 ; the end of the interrupt, at the PIC
        out 20h, al
        pop edx
        pop eax
        pop ds
        iret
.chain: pop edx
        pop eax
        pop ds
        jmp far [cs:old08]

old08   dd 0
longest dd 0                        ; longest, period16, ticks: NAME.TIM
period16 dd 0
ticks   dd 0
last    dd 0
clock   dw 0

        section .bss
buffer      resw 1
size        resw 1
block       resw 1
data_name   resb 80
            resb 512
stack_top:
