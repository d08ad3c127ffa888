# TAVIKDRV.COM's interrupt entries.  The resident part is the PSP, this
# code, the C++ it calls, and behind them the reassignments and a stack of
# its own; the start-up code (start.S, install.cpp) lies where the
# reassignments go and is given up when the driver stays resident.
#
# INT 21h and INT 16h come in on the caller's stack.  An entry saves the
# caller's registers as a Frame on the driver's stack and lets C++ decide:
# it answers (the Frame's registers go back, with the result flags CF, PF,
# AF, ZF, SF, OF) or chains to the handler before it (the Frame's
# registers, perhaps changed, are handed on).  The C++ code is -m16 code:
# it needs DS = ES = SS = CS and addresses with 32-bit registers.

        .code16
        .set    MultiplexId, 0xD4    # our INT 2Fh function, AH
        .set    Signature, 0x544B    # "TK" in BX, the installation check's answer
        .set    ResultFlags, 0x08D5  # CF PF AF ZF SF OF

        .section .text.start,"ax"
        .globl  _start
_start: jmp     DriverStart

        .text
        .globl  Hook21, Hook16, Hook2F

# The caller's registers as a Frame, on the driver's stack, EAX pointing at
# it.  The stack is switched unless the caller already runs on it; an entry
# from another stack while the driver waits in a call it made starts below
# what is in use (StackFree).  Interrupts stay off until the Frame stands.
.macro  ENTER
        mov     %sp, %cs:EntrySp
        mov     %ss, %cs:EntrySs
        push    %bp
        mov     %sp, %bp
        push    %ax
        mov     4(%bp), %ax          # the caller's CS and flags, from the
        mov     %ax, %cs:EntryCs     # interrupt's own frame
        mov     6(%bp), %ax
        mov     %ax, %cs:EntryFlags
        mov     %cs, %ax
        cmp     %ax, %cs:EntrySs
        pop     %ax
        pop     %bp
        je      1f
        push    %cs
        pop     %ss
        mov     %cs:StackFree, %sp
1:      pushw   %cs:EntrySs
        pushw   %cs:EntrySp
        pushw   %cs:EntryCs
        pushw   %cs:EntryFlags
        push    %es
        push    %ds
        push    %bp
        push    %di
        push    %si
        push    %dx
        push    %cx
        push    %bx
        push    %ax
        mov     %cs, %ax
        mov     %ax, %ds
        mov     %ax, %es
        cld
        sti
        movzwl  %sp, %esp
        mov     %esp, %eax
.endm

# Back to the caller with the Frame's registers: an answer (AL true) with
# the Frame's result flags, or a chain to the handler at \old.
.macro  LEAVE old
        cli
        test    %al, %al
        pop     %ax
        pop     %bx
        pop     %cx
        pop     %dx
        pop     %si
        pop     %di
        pop     %bp
        pop     %ds
        pop     %es
        popw    %cs:AnswerFlags
        popw    %cs:EntryCs
        popw    %cs:EntrySp
        popw    %cs:EntrySs
        lss     %cs:EntrySp, %sp     # neither pop nor lss touches ZF
        jz      2f
        push    %bp
        mov     %sp, %bp
        push    %ax
        mov     6(%bp), %ax          # flags ^= (flags ^ answer) & result flags
        xor     %cs:AnswerFlags, %ax
        and     $ResultFlags, %ax
        xor     %ax, 6(%bp)
        pop     %ax
        pop     %bp
        iret
2:      ljmp    *%cs:\old
.endm

# INT 21h: console output and input, the input status services, program
# ends; everything else goes straight on.
Hook21:
        cmp     $0x0C, %ah
        jbe     1f
        cmp     $0x3F, %ah
        je      1f
        cmp     $0x40, %ah
        je      1f
        cmp     $0x44, %ah
        je      1f
        cmp     $0x4C, %ah
        je      1f
        cmp     $0x31, %ah
        je      1f
        ljmp    *%cs:Old21
1:      ENTER
        calll   HandleDos
        LEAVE   Old21

# INT 16h: key reads and key tests (00h, 01h, 10h, 11h).
Hook16:
        test    $0xEE, %ah
        jz      1f
        ljmp    *%cs:Old16
1:      ENTER
        calll   HandleKeyboard
        LEAVE   Old16

# INT 2Fh: the installation check, AX = D400h, answered with AL = FFh,
# BX = "TK", CX = this entry's offset (the same build) and ES = the
# driver's segment.  Nothing else is answered, AX = 1A00h least of all.
Hook2F:
        cmp     $MultiplexId, %ah
        jne     1f
        test    %al, %al
        jnz     1f
        mov     $0xFF, %al
        mov     $Signature, %bx
        mov     $Hook2F, %cx
        push    %cs
        pop     %es
        iret
1:      ljmp    *%cs:Old2F

# void CallOld21(Frame*), void CallOld16(Frame*): the handler before ours
# with the Frame's AX, BX, CX, DX, SI, DI, BP, DS and ES; they and the
# flags are stored back.  Entries from other stacks meanwhile start below
# this call's stack.
        .globl  CallOld21, CallOld16
CallOld21:
        pushl   %cs:Old21
        jmp     CallOld
CallOld16:
        pushl   %cs:Old16
CallOld:
        popl    %cs:CallTarget
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushl   %ebp
        push    %ds
        push    %es
        pushw   %cs:StackFree
        pushl   %eax                 # the Frame
        mov     %sp, %cs:StackFree
        mov     %ax, %bp
        mov     2(%bp), %bx
        mov     4(%bp), %cx
        mov     6(%bp), %dx
        mov     8(%bp), %si
        mov     10(%bp), %di
        mov     16(%bp), %es
        mov     (%bp), %ax
        pushw   14(%bp)
        pushw   12(%bp)
        pop     %bp
        pop     %ds
        pushf
        lcall   *%cs:CallTarget
        pushf
        push    %bp
        mov     %sp, %bp
        mov     4(%bp), %bp          # the Frame
        mov     %ax, (%bp)
        mov     %bx, 2(%bp)
        mov     %cx, 4(%bp)
        mov     %dx, 6(%bp)
        mov     %si, 8(%bp)
        mov     %di, 10(%bp)
        mov     %ds, 14(%bp)
        mov     %es, 16(%bp)
        popw    12(%bp)
        popw    18(%bp)
        popl    %eax
        popw    %cs:StackFree
        pop     %es
        pop     %ds
        popl    %ebp
        popl    %edi
        popl    %esi
        popl    %ebx
        retl

# void GoResident(uint16_t paragraphs): clears the resident variables and
# the stack, which lie over the start-up code, and ends staying resident.
# It runs from here, below them.
        .globl  GoResident
GoResident:
        cli
        mov     %ax, %dx
        mov     $__bss_start, %di
        mov     $__resident_end, %cx
        sub     %di, %cx
        xor     %al, %al
        rep stosb
        mov     $0x3100, %ax
        int     $0x21

# The start: TAVIKDRV needs a 386, as its C++ code does.  On an 8086 the
# top four flag bits cannot be cleared, on a 286 in real mode bits 12-14
# cannot be set.
        .section .text.transient,"ax"
DriverStart:
        pushf
        xor     %ax, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        mov     $0x7000, %bx
        push    %bx
        popf
        pushf
        pop     %bx
        popf
        test    $0x8000, %ax
        jnz     1f
        test    $0x7000, %bx
        jz      1f
        movzwl  %sp, %esp
        calll   DriverMain
1:      mov     $NeedsA386, %dx
        mov     $0x09, %ah
        int     $0x21
        mov     $0x4C01, %ax
        int     $0x21
NeedsA386:
        .ascii  "TAVIKDRV needs a 386 or later\r\n$"

        .data
        .globl  Old21, Old16, Old2F
        .balign 4
Old21:  .long   0
Old16:  .long   0
Old2F:  .long   0
CallTarget: .long 0
EntrySp: .word  0                    # EntrySp and EntrySs: one far pointer
EntrySs: .word  0
EntryCs: .word  0
EntryFlags: .word 0
AnswerFlags: .word 0
StackFree: .word __stack_top
        .section .note.GNU-stack,"",@progbits
