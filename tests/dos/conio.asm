; CONIO.COM NAME: makes the DOS console calls that NAME.CIO lists, in
; order, and writes what its reads returned to NAME.CIN.  It shows how a
; resident console program copes with output split every way, and what a
; program reading standard input gets.
;
; NAME.CIO holds records, one after the other:
;   02h n bytes         each byte a call of INT 21h 02h
;   06h n bytes         each byte a call of INT 21h 06h
;   09h n bytes         one call of INT 21h 09h with the bytes and a "$"
;   40h handle n bytes  one call of INT 21h 40h on that handle, n a word
;   01h n               n calls of INT 21h 01h (read with echo)
;   08h n               n calls of INT 21h 08h (read without echo)
;   0Bh 0               one call of INT 21h 0Bh (input waiting?)
;   0Ah n               one call of INT 21h 0Ah with room for n characters
;   3Fh n               one call of INT 21h 3Fh: n bytes from standard input
;   44h 0               one call of INT 21h 4406h (input ready?) on handle 0
;   F6h 0               one call of INT 21h 06h with DL=FFh (a key, no wait)
;   48h 0               the largest free memory block, in paragraphs
;   48h 1               the largest free upper memory block, in paragraphs
;   48h 2               the same, and that block is filled with FFh and freed
;                       (0 when DOS links none)
;   2Fh n               the first n words of TAVIKDRV's memory, found with
;                       its installation check (INT 2Fh AX=D400h)
;   D4h b               TAVIKDRV's installation check with BX = b: 1 asks
;                       it to hold its replacements until CONIO ends, 2
;                       gives them back
;   00h n               n keystrokes read through the BIOS, as a full-screen
;                       program reads them: INT 16h 01h until one waits,
;                       then 00h
;   10h n               the same with 11h and 10h
; NAME.CIN holds a byte for each 01h, 08h, 0Bh and 44h call (AL), for each 0Ah
; and 3Fh call the count read and the characters, for each F6h call 1 and
; AL when a key came, else 0 and AL, for each 40h call the count written
; (FFFFh on failure), for each 48h call a word, for each 2Fh record its
; n words, for each D4h record the answer's BX, and for each keystroke of a 00h or 10h record the word the
; test showed and the word the read gave.
        org 100h
        bits 16

start:
        mov sp, stack_top
        cld
        mov ah, 4Ah                 ; only its own memory, so that 48h sees the rest
        mov bx, stack_top + 15
        shr bx, 4
        int 21h
        mov di, file_name
        mov eax, '.CIO'
        call take_name
        mov [ext_at], bx

        mov ax, 3D00h
        mov dx, file_name
        int 21h
        jc .done
        mov bx, ax
        mov ah, 3Fh
        mov cx, script_end - script
        mov dx, script
        int 21h
        jc .closed
        mov [script_size], ax
.closed:
        mov ah, 3Eh
        int 21h

        mov si, script
        mov di, answers
.record:
        mov ax, si
        sub ax, script
        cmp ax, [script_size]
        jae .done
        lodsb
        mov bl, al
        lodsb
        xor ch, ch
        mov cl, al
        cmp bl, 02h
        je .bytes
        cmp bl, 06h
        je .bytes
        cmp bl, 09h
        je .string
        cmp bl, 40h
        je .write
        cmp bl, 01h
        je .read
        cmp bl, 08h
        je .read
        cmp bl, 0Bh
        je .status
        cmp bl, 0Ah
        je .line
        cmp bl, 48h
        je .free
        cmp bl, 3Fh
        je .input
        cmp bl, 44h
        je .ready
        cmp bl, 0F6h
        je .direct
        cmp bl, 2Fh
        je .driver
        cmp bl, 0D4h
        je .check
        cmp bl, 00h
        je .bios
        cmp bl, 10h
        je .bios
        jmp .done                   ; not a record: stop here

.bytes: test cx, cx
        jz .record
.byte:  lodsb
        mov dl, al
        mov ah, bl
        int 21h
        loop .byte
        jmp .record

.string:
        push di
        mov di, text
        rep movsb
        mov al, '$'
        stosb
        pop di
        mov ah, 09h
        mov dx, text
        int 21h
        jmp .record

.write: mov bx, cx
        lodsw
        mov cx, ax
        mov dx, si
        add si, cx
        mov ah, 40h
        int 21h
        jnc .wrote
        mov ax, 0FFFFh
.wrote: stosw
        jmp .record

.read:  test cx, cx
        jz .record
.one:   mov ah, bl
        int 21h
        stosb
        loop .one
        jmp .record

.status:
        mov ah, 0Bh
        int 21h
        stosb
        jmp .record

.line:  mov [text], cl
        mov ah, 0Ah
        mov dx, text
        int 21h
        mov cl, [text + 1]
        push si
        mov si, text + 1
        inc cx
        rep movsb
        pop si
        jmp .record

.input: mov ah, 3Fh
        xor bx, bx
        lea dx, [di + 1]
        int 21h
        jnc .got
        xor ax, ax
.got:   stosb
        add di, ax
        jmp .record

.ready: mov ax, 4406h
        xor bx, bx
        int 21h
        stosb
        jmp .record

.direct:
        mov ah, 06h
        mov dl, 0FFh
        int 21h
        mov ah, 1
        jnz .came
        xor ah, ah
.came:  xchg al, ah
        stosw
        jmp .record

.bios:  test cx, cx
        jz .next
.key:   push cx
        push es
        push 40h
        pop es
        mov cx, [es:6Ch]            ; polls for 5 s at most (91 ticks): where
.poll:  mov ah, bl                  ; the keys run out, the read ends the run
        inc ah
        int 16h
        jnz .waits
        mov ax, [es:6Ch]
        sub ax, cx
        cmp ax, 91
        jb .poll
.waits: pop es
        stosw
        mov ah, bl
        int 16h
        stosw
        pop cx
        loop .key
.next:  jmp .record

.check: mov bx, cx
        mov ax, 0D400h
        push es
        int 2Fh
        pop es
        mov ax, bx
        stosw
        jmp .record

.driver:
        push si
        push ds
        push es
        xor bx, bx                  ; no hold asked for
        mov ax, 0D400h
        int 2Fh                     ; ES: the driver's segment
        push es
        pop ds
        pop es
        xor si, si
        rep movsw
        pop ds
        pop si
        jmp .record

.free:  jcxz .low
        mov ax, 5800h               ; 48h 1: the upper memory blocks alone,
        int 21h                     ; then the strategy and link as they were
        push ax
        mov ax, 5802h
        int 21h
        push ax
        mov ax, 5803h
        mov bx, 1
        int 21h
        mov bx, 0                   ; none linked: no upper memory
        jc .unlinked
        mov ax, 5801h
        mov bx, 40h                 ; high memory only, first fit
        int 21h
        mov ah, 48h
        mov bx, 0FFFFh
        int 21h
        cmp cl, 2                   ; 48h 2: that block filled with FFh
        jne .unlinked               ; and given back, so that what goes
        test bx, bx                 ; there next finds no zeros
        jz .unlinked
        mov ah, 48h
        int 21h
        jc .unlinked
        push es
        push di
        mov es, ax
        mov cx, bx
        cmp cx, 1000h
        jb .fill
        mov cx, 0FFFh
.fill:  shl cx, 4
        xor di, di
        mov al, 0FFh
        rep stosb
        mov ah, 49h
        int 21h
        pop di
        pop es
.unlinked:
        mov dx, bx
        pop bx
        xor bh, bh
        mov ax, 5803h
        int 21h
        pop bx
        mov ax, 5801h
        int 21h
        mov ax, dx
        stosw
        jmp .record
.low:   mov ah, 48h
        mov bx, 0FFFFh
        int 21h
        mov ax, bx
        stosw
        jmp .record

.done:  mov bx, [ext_at]
        mov dword [bx], '.CIN'
        mov cx, di
        sub cx, answers
        mov si, answers
        mov dx, file_name
        call save_file
        mov ax, 4C00h
        int 21h

%include "helpers.inc"

        section .bss
ext_at      resw 1
script_size resw 1
file_name   resb 80
text        resb 260
answers     resb 1024
script      resb 8192
script_end:
            resb 512
stack_top:
