# SCREEN.COM: writes what the text screen shows to standard output, a line
# a row, with the row's trailing blanks left out, so that a DOS program's
# screen can be read outside the emulator (tavik.sh).  It reads the
# screen's size and the page shown from the BIOS data, and text memory at
# B000h in mode 7, B800h in the others.
        .code16
        .text
        .globl  _start
_start:
        cld
        mov     $0x40, %ax
        mov     %ax, %es
        mov     %es:0x4A, %dx        # columns
        mov     %es:0x84, %bl        # rows less one, 0 before the EGA: 25 rows
        test    %bl, %bl
        jnz     1f
        mov     $24, %bl
1:      inc     %bl
        mov     %es:0x4E, %si        # the page shown
        mov     $0xB800, %ax
        cmpb    $7, %es:0x49
        jne     2f
        mov     $0xB000, %ax
2:      mov     %ax, %es
Row:    mov     $Line, %di
        mov     %dx, %cx
3:      mov     %es:(%si), %al
        add     $2, %si
        test    %al, %al             # a NUL shows as a blank
        jnz     4f
        mov     $' ', %al
4:      mov     %al, (%di)
        inc     %di
        loop    3b
5:      cmp     $Line, %di
        je      6f
        cmpb    $' ', -1(%di)
        jne     6f
        dec     %di
        jmp     5b
6:      movw    $0x0A0D, (%di)       # CR LF
        mov     %di, %cx
        sub     $Line-2, %cx         # the row's length with CR LF
        push    %bx
        push    %dx
        mov     $Line, %dx
        mov     $1, %bx              # standard output
        mov     $0x40, %ah
        int     $0x21
        pop     %dx
        pop     %bx
        dec     %bl
        jnz     Row
        mov     $0x4C00, %ax
        int     $0x21

        .bss
Line:   .space  256 + 2              # a row of up to 256 columns, and CR LF
