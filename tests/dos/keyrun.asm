; KEYRUN.COM NAME PROGRAM [TAIL]: runs PROGRAM with TAIL under DOSBox the
; way a test needs it, and writes what it left behind to NAME.RES.
;
; NAME.KEY, when present, sets the run up:
;   byte 0      video mode to set before the run (FFh: mode 3)
;   byte 1      fault to act out: 0 none; 1 critical error "drive not
;               ready" on open/create/attributes of the fault file; 2 the
;               fault file is read-only; 3 the disk is full: a file write
;               moves only the bytes that fit within the file's present
;               length (a write of none, which cuts, as ever); 4 Ctrl-C seen
;               by DOS during the
;               n-th write to standard output (n in byte 2); 5 the standard
;               ANSI driver answers the installation check; 6 the
;               program is a shell: when its keys run out, Enter, "exit"
;               and Enter are typed instead of the break, so that it ends;
;               7 from the n-th write to standard output on
;               (n in byte 2), each moves only half its bytes (a full disk
;               under a redirect); 8 the keys come at a typist's pace:
;               one at a time, each when a keyboard call finds none; 9 the
;               disk is full, as 3, and the second open of the fault file
;               fails with the DOS error n (byte 2), as where the old file
;               cannot be had for a save in place
;   byte 2      argument of the fault
;   byte 3      colours to leave at the cursor before the run (0: none)
;   bytes 4-67  the fault file's name, NUL-ended, as the program passes it
;   then        the keys, a word each (scan code << 8 | character), which
;               go into the BIOS keyboard buffer, moved into this program's
;               memory so that thousands fit.  Where that memory lies too
;               high for the BIOS's offsets (under a DOS kernel that takes
;               much low memory), and at a typist's pace, the buffer stays
;               in its place and every INT 16h call first fills it from the
;               keys not yet placed.  0000h, the word the BIOS stores for
;               Ctrl-Break, stands for it:
;               when the program reads it, the BIOS break flag is set and
;               INT 1Bh called, as the BIOS does.  When the program reads a
;               key and none is left, the same break ends it and the result
;               says the keys ran out.
;
; NAME.RES, 16 bytes and then the text screen as video memory holds it:
;   0 'K'   1 exit status   2 exit type   3 video mode   4 columns
;   5 rows  6 cursor column 7 cursor row (from 0)
;   8 flags: 1 keys ran out, 2 INT 1Bh/23h/24h not restored, 4 a break
;            acted out, 8 the fault acted out, 80h the program did not run
;   9 the critical-error handler's answer (3 = fail)
;   10 keys left unread (word)   12 the program's CS (word)
;   14 writes to standard output (word)
        org 100h
        bits 16

MAXKEYS equ 4000
BREAKKEY equ 0000h

start:
        mov sp, stack_top
        cld
        ; NAME, PROGRAM and the tail from the command line
        mov si, 81h
        mov di, name_buf
        call take_word
        mov di, program
        call take_word
        mov di, tail                ; the rest, from its blank on, for the program
        call take_tail

        ; the set-up file
        mov si, key_ext
        call make_name
        mov ax, 3D00h
        mov dx, file_name
        int 21h
        jc .no_setup
        mov bx, ax
        mov ah, 3Fh
        mov cx, 68 + 2 * MAXKEYS
        mov dx, setup
        int 21h
        jc .read_done
        mov [setup_size], ax
.read_done:
        mov ah, 3Eh
        int 21h
.no_setup:
        mov al, [setup]
        cmp al, 0FFh
        jne .mode
        mov al, 3
.mode:  xor ah, ah
        int 10h
        mov bl, [setup + 3]
        test bl, bl
        jz .colours_done
        mov ax, 0920h               ; a blank in those colours, cursor kept
        xor bh, bh
        mov cx, 1
        int 10h
.colours_done:

        ; the keyboard buffer, moved into kbuf (offsets are from 40h:0)
        mov ax, [setup_size]
        sub ax, 68
        jae .counted
        xor ax, ax
.counted:
        add ax, setup + 68
        mov [queue_end], ax
        mov word [feed_room], 1
        cmp byte [fault], 8
        je .fed
        xor eax, eax
        mov ax, cs
        shl eax, 4
        add eax, kbuf - 400h
        cmp eax, 10000h - (MAXKEYS + 1) * 2
        jb .buffer_ok
        mov word [feed_room], 15
.fed:   push ds                     ; the BIOS's own buffer, emptied
        push 40h
        pop ds
        cli
        mov ax, [80h]
        mov [1Ah], ax
        mov [1Ch], ax
        sti
        pop ds
        jmp .keys_done
.buffer_ok:
        push ds
        push 40h
        pop ds
        cli
        mov [80h], ax
        mov [1Ah], ax
        mov [1Ch], ax
        add ax, (MAXKEYS + 1) * 2
        mov [82h], ax
        sti
        pop ds
        mov cx, [setup_size]
        sub cx, 68
        jbe .keys_done
        shr cx, 1
        mov si, setup + 68
.key:   push cx
        lodsw
        mov cx, ax
        mov ah, 05h
        int 16h
        pop cx
        loop .key
        mov [queue_at], si
.keys_done:

        ; vectors as they are before the run
        push ds
        xor ax, ax
        mov ds, ax
        mov eax, [1Bh * 4]
        mov [cs:vec1b], eax
        mov eax, [23h * 4]
        mov [cs:vec23], eax
        mov eax, [24h * 4]
        mov [cs:vec24], eax
        ; hook INT 16h, 21h and 2Fh
        cli
        mov eax, [16h * 4]
        mov [cs:old16], eax
        mov eax, [21h * 4]
        mov [cs:old21], eax
        mov eax, [2Fh * 4]
        mov [cs:old2f], eax
        mov word [16h * 4], int16
        mov [16h * 4 + 2], cs
        mov word [21h * 4], int21
        mov [21h * 4 + 2], cs
        mov word [2Fh * 4], int2f
        mov [2Fh * 4 + 2], cs
        sti
        pop ds

        ; give back the memory behind this program, then run the program
        mov ah, 4Ah
        mov bx, (end_of_program - start + 100h + 15) / 16
        int 21h
        mov [param + 4], cs
        mov [param + 8], cs
        mov [param + 12], cs
        mov [save_sp], sp
        mov ax, 4B00h
        mov dx, program
        mov bx, param
        int 21h
        cli
        mov ax, cs
        mov ss, ax
        mov sp, [cs:save_sp]
        sti
        mov ds, ax
        mov es, ax
        jnc .ran
        or byte [flags], 80h
        jmp .unhook
.ran:   mov ah, 4Dh
        int 21h
        mov [status], ax

.unhook:
        push ds
        xor ax, ax
        mov ds, ax
        cli
        mov eax, [cs:old16]
        mov [16h * 4], eax
        mov eax, [cs:old21]
        mov [21h * 4], eax
        mov eax, [cs:old2f]
        mov [2Fh * 4], eax
        sti
        mov eax, [1Bh * 4]
        cmp eax, [cs:vec1b]
        jne .changed
        mov eax, [23h * 4]
        cmp eax, [cs:vec23]
        jne .changed
        mov eax, [24h * 4]
        cmp eax, [cs:vec24]
        je .same
.changed:
        or byte [cs:flags], 2
.same:  ; and put back, so that a fault is seen once, not carried on
        cli
        mov eax, [cs:vec1b]
        mov [1Bh * 4], eax
        mov eax, [cs:vec23]
        mov [23h * 4], eax
        mov eax, [cs:vec24]
        mov [24h * 4], eax
        sti
        ; keys left, then the keyboard buffer back in its place
        push 40h
        pop ds
        cli
        mov ax, [1Ch]
        sub ax, [1Ah]
        jae .no_wrap
        add ax, [82h]
        sub ax, [80h]
.no_wrap:
        shr ax, 1
        mov bx, [cs:queue_end]
        sub bx, [cs:queue_at]
        shr bx, 1
        add ax, bx
        mov [cs:keys_left], ax
        mov ax, [80h]
        cmp byte [cs:feed_room], 0
        jne .standard
        mov ax, 1Eh
        mov [80h], ax
        mov [1Ah], ax
        mov [1Ch], ax
        mov word [82h], 3Eh
.standard:
        mov [1Ah], ax
        mov [1Ch], ax
        sti
        ; the screen as the program left it
        mov al, [49h]
        mov [cs:mode], al
        mov al, [4Ah]
        mov [cs:columns], al
        mov al, [84h]
        inc al
        mov [cs:rows], al
        mov ax, [50h]
        mov [cs:cursor], ax
        mov ax, [4Eh]
        mov [cs:page_start], ax
        pop ds

        mov si, res_ext
        call make_name
        mov dx, file_name
        call create_file
        jc .exit
        mov ah, 40h
        mov cx, 16
        mov dx, result
        int 21h
        mov al, [columns]
        mul byte [rows]
        shl ax, 1
        mov cx, ax
        mov dx, [page_start]
        mov ax, 0B800h
        cmp byte [mode], 7
        jne .colour
        mov ax, 0B000h
.colour:
        push ds
        mov ds, ax
        mov ah, 40h
        int 21h
        pop ds
        mov ah, 3Eh
        int 21h
.exit:  mov ax, 0003h
        int 10h
        mov ax, 4C00h
        int 21h

%include "helpers.inc"

; file_name := name_buf + the extension at SI
make_name:
        push si
        mov si, name_buf
        mov di, file_name
.name:  lodsb
        test al, al
        jz .ext
        stosb
        jmp .name
.ext:   pop si
.copy:  lodsb
        stosb
        test al, al
        jnz .copy
        ret

; ---- INT 16h: key reads, and the break acted out.  The next key is
; looked at in the buffer, and every other read goes on by a jump, so that
; a resident program hooked below this one still sees its real caller.
int16:
        call feed
        cmp ah, 00h
        je .read
        cmp ah, 10h
        je .read
.chain: jmp far [cs:old16]
.read:
        push ds
        push bx
        push 40h
        pop ds
        mov bx, [1Ah]
        cmp bx, [1Ch]
        je .none
        cmp word [bx], BREAKKEY
        jne .have
        add bx, 2                   ; the break word taken out of the buffer
        cmp bx, [82h]
        jb .taken
        mov bx, [80h]
.taken: mov [1Ah], bx
        pop bx
        pop ds
        jmp .break
.have:  pop bx
        pop ds
        jmp .chain
.none:  pop bx
        pop ds
        ; a resident program below this one may still have keys of its
        ; own to give (a replacement being typed): only a read that
        ; would wait means the keys ran out
        push ax
        or ah, 1
        pushf
        call far [cs:old16]
        pop ax
        jnz .chain
        or byte [cs:flags], 1
        cmp byte [cs:fault], 6
        jne .break
        ; a shell ends on these keys, once, instead of waiting for more
        mov byte [cs:fault], 0
        push si
        push cx
        mov si, shell_end
.end_key:
        mov cx, [cs:si]
        test cx, cx
        jz .ended
        push ax
        mov ah, 05h
        pushf
        call far [cs:old16]
        pop ax
        add si, 2
        jmp .end_key
.ended: pop cx
        pop si
        jmp .chain
.break:
        or byte [cs:flags], 4
        push ds
        push 40h
        pop ds
        or byte [71h], 80h
        pop ds
        int 1Bh
        xor ax, ax
        iret

; Fills the BIOS buffer from the keys not yet placed, up to feed_room keys
; (none while the buffer is moved).
feed:
        cmp word [cs:feed_room], 0
        je .done
        push ds
        push ax
        push bx
        push si
        push 40h
        pop ds
        pushf
        cli
.next:  mov si, [cs:queue_at]
        cmp si, [cs:queue_end]
        jae .full
        mov ax, [1Ch]
        sub ax, [1Ah]
        jae .count
        add ax, [82h]
        sub ax, [80h]
.count: shr ax, 1
        cmp ax, [cs:feed_room]
        jae .full
        mov bx, [1Ch]
        mov ax, [cs:si]
        mov [bx], ax
        add bx, 2
        cmp bx, [82h]
        jb .tail
        mov bx, [80h]
.tail:  mov [1Ch], bx
        add word [cs:queue_at], 2
        jmp .next
.full:  popf
        pop si
        pop bx
        pop ax
        pop ds
.done:  ret

; ---- INT 21h: the program's CS, writes counted, faults acted out
int21:
        push bp
        mov bp, sp
        push ax
        push bx
        mov ax, [bp + 4]
        mov bx, cs
        cmp ax, bx
        je .own
        mov [cs:child_cs], ax
.own:   pop bx
        pop ax
        pop bp
        cmp ah, 40h
        jne .not_write
        cmp bx, 1
        jne .file_write
        inc word [cs:out_count]
        cmp byte [cs:fault], 7
        jne .not_full_out
        call out_count_vs_arg
        jb .chain
        jmp .half
.not_full_out:
        cmp byte [cs:fault], 4
        jne .chain
        call out_count_vs_arg
        jne .chain
        ; DOS shows "^C" and a line end, then calls INT 23h
        or byte [cs:flags], 8
        push ax
        push bx
        xor bx, bx
        mov ax, 0E5Eh
        int 10h
        mov al, 'C'
        int 10h
        mov al, 0Dh
        int 10h
        mov al, 0Ah
        int 10h
        pop bx
        pop ax
        int 23h
        jmp .chain
.file_write:
        cmp byte [cs:fault], 3
        je .full
        cmp byte [cs:fault], 9
        jne .chain
.full:
        cmp bx, 5
        jb .chain
        test cx, cx                 ; a cut frees room
        jz .chain
        call room_left
        jcxz .none_fits
        pushf
        call far [cs:old21]
        retf 2
.none_fits:
        xor ax, ax                  ; no byte moved, and no cut
        clc
        retf 2
.half:  or byte [cs:flags], 8
        shr cx, 1
        pushf
        call far [cs:old21]
        retf 2
.not_write:
        cmp byte [cs:fault], 9
        jne .not_second
        cmp ah, 3Dh
        jne .chain
        call name_matches
        jne .chain
        inc byte [cs:opens]
        cmp byte [cs:opens], 2
        jne .chain
        or byte [cs:flags], 8
        movzx ax, byte [cs:fault_arg]
        stc
        retf 2
.not_second:
        cmp byte [cs:fault], 1
        je .named
        cmp byte [cs:fault], 2
        jne .chain
.named:
        cmp ah, 3Ch
        je .match
        cmp ah, 3Dh
        je .match
        cmp ah, 5Bh
        je .match
        cmp ah, 41h
        je .match
        cmp ax, 4300h
        jne .chain
.match:
        call name_matches
        jne .chain
        or byte [cs:flags], 8
        cmp byte [cs:fault], 1
        je .critical
        ; read-only: attributes say so, writing opens and creates fail
        cmp ax, 4300h
        jne .ro_open
        mov cx, 21h
        clc
        retf 2
.ro_open:
        cmp ah, 3Dh
        jne .denied
        test al, 3
        jz .chain
.denied:
        mov ax, 5
        stc
        retf 2
.critical:
        push bx
        push cx
        push dx
        push si
        push di
        push bp
        push ds
        push es
        mov ax, 3802h               ; fail, retry and ignore allowed; drive C:
        mov di, 2                   ; drive not ready
        mov bp, cs
        mov si, device
        int 24h
        mov [cs:int24_answer], al
        pop es
        pop ds
        pop bp
        pop di
        pop si
        pop dx
        pop cx
        pop bx
        mov ax, 53h                 ; fail on INT 24h
        stc
        retf 2
.chain:
        jmp far [cs:old21]

; CX, the bytes of a write to handle BX, cut to those that lie before the
; file's end, as a disk with no byte free takes them; the fault is marked
; as acted out where that takes any off.  Every other register is kept.
room_left:
        push ax
        push dx
        push si
        push di
        push cx
        mov ax, 4201h               ; where the file stands, into DI:SI
        xor cx, cx
        xor dx, dx
        pushf
        call far [cs:old21]
        mov si, ax
        mov di, dx
        mov ax, 4202h               ; its end
        xor cx, cx
        xor dx, dx
        pushf
        call far [cs:old21]
        push ax
        push dx
        mov ax, 4200h               ; and back
        mov cx, di
        mov dx, si
        pushf
        call far [cs:old21]
        pop dx
        pop ax
        sub ax, si                  ; DX:AX, the bytes up to the end
        sbb dx, di
        pop cx
        jb .none
        jnz .kept                   ; 64 KB or more
        cmp ax, cx
        jae .kept
        mov cx, ax
        jmp .cut
.none:  xor cx, cx
.cut:   or byte [cs:flags], 8
.kept:  pop di
        pop si
        pop dx
        pop ax
        ret

; The flags of comparing the writes to standard output so far with the
; fault's argument.
out_count_vs_arg:
        push ax
        mov al, [cs:out_count]
        cmp al, [cs:fault_arg]
        pop ax
        ret

; ZF set when DS:DX names the fault file (letters case-free)
name_matches:
        push ax
        push si
        push di
        mov si, dx
        mov di, fault_name
.next:  mov al, [si]
        mov ah, [cs:di]
        cmp al, 'a'
        jb .a
        cmp al, 'z'
        ja .a
        sub al, 20h
.a:     cmp ah, 'a'
        jb .b
        cmp ah, 'z'
        ja .b
        sub ah, 20h
.b:     cmp al, ah
        jne .out
        inc si
        inc di
        test al, al
        jnz .next
.out:   pop di
        pop si
        pop ax
        ret

; ---- INT 2Fh: the standard ANSI driver, when asked for
int2f:
        cmp byte [cs:fault], 5
        jne .chain
        cmp ax, 1A00h
        jne .chain
        or byte [cs:flags], 8
        mov al, 0FFh
        iret
.chain:
        jmp far [cs:old2f]

key_ext db '.KEY', 0
res_ext db '.RES', 0
shell_end dw 1C0Dh, 1265h, 2D78h, 1769h, 1474h, 1C0Dh, 0
device  dw 0FFFFh, 0FFFFh, 0        ; a block device header for INT 24h

        align 4
old16   dd 0
old21   dd 0
old2f   dd 0
vec1b   dd 0
vec23   dd 0
vec24   dd 0
param   dw 0, tail, 0, 5Ch, 0, 6Ch, 0
save_sp dw 0
opens   db 0                        ; opens of the fault file (fault 9)
setup_size dw 0
feed_room dw 0                      ; keys the BIOS buffer is filled to; 0: moved
queue_at dw setup + 68              ; the next key to place, where it is fed
queue_end dw 0

result:
        db 'K'
status  dw 0
mode    db 0
columns db 0
rows    db 0
cursor  dw 0
flags   db 0
int24_answer db 0FFh
keys_left dw 0
child_cs dw 0
out_count dw 0
page_start dw 0

setup:
        db 0FFh                     ; mode
fault   db 0
fault_arg db 0
colours db 0
fault_name times 64 db 0
        times 2 * MAXKEYS db 0

name_buf times 80 db 0
program  times 130 db 0
file_name times 90 db 0
tail     times 130 db 0
        align 2
kbuf     times (MAXKEYS + 1) * 2 db 0
        times 1024 db 0
stack_top:
end_of_program:
