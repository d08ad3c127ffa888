# Start-up and interrupt handlers of TAVIK.EXE.  The program runs in one
# 64 KB segment, as a .COM does: CS = DS = ES = SS = the PSP's segment, the
# image at offset 100h.  The C++ code is -m16 code, which addresses with
# 32-bit registers and calls with 32-bit return addresses.

#include "realmode/biosdata.h"
#include "realmode/needs386.inc"
#include "realmode/regs.h"

        .section .text.start,"ax"
        .code16
        .globl _start
_start:
        Needs386 NeedsA386, 0xFF
        cli
        mov     %cs, %ax
        mov     %ax, %ds
        mov     %ax, %es
        mov     %ax, %ss
        movzwl  %sp, %esp          # -m16 code addresses the stack with ESP
        sti
        cld
        mov     $__bss_start, %di  # DOS leaves the memory behind the image as it was
        mov     $__bss_end, %cx
        sub     %di, %cx
        xor     %al, %al
        rep stosb
        calll   DosMain            # never returns

NeedsA386:
        .ascii  "tavik needs a 386 or later\r\n$"

# Interrupt calls for the C++ code: bool Bios10Call(Regs*) and the like,
# with the pointer in EAX (regparm).  The registers AX, BX, CX, DX, SI and
# DI are loaded from their words of Regs and stored back after the
# interrupt; the answer is the carry flag.  BP is kept, as some BIOSes
# lose it.
        .globl Bios10Call, Dos21Call, Dos2FCall
Bios10Call:
        calll   LoadRegs
        int     $0x10
        jmp     StoreRegs
Dos21Call:
        calll   LoadRegs
        int     $0x21
        jmp     StoreRegs
Dos2FCall:
        calll   LoadRegs
        int     $0x2F
        jmp     StoreRegs

LoadRegs:
        popl    %ecx               # the return address into the stub
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushl   %ebp
        pushl   %eax               # the Regs pointer, for StoreRegs
        pushl   %ecx
        mov     %ax, %si
        mov     RegsBX(%si), %bx
        mov     RegsCX(%si), %cx
        mov     RegsDX(%si), %dx
        mov     RegsDI(%si), %di
        mov     RegsAX(%si), %ax
        mov     RegsSI(%si), %si
        retl

StoreRegs:
        popl    %ebp               # the Regs pointer; flags stay as they are
        mov     %ax, RegsAX(%bp)
        mov     %bx, RegsBX(%bp)
        mov     %cx, RegsCX(%bp)
        mov     %dx, RegsDX(%bp)
        mov     %si, RegsSI(%bp)
        mov     %di, RegsDI(%bp)
        setc    %al
        movzbl  %al, %eax
        popl    %ebp
        popl    %edi
        popl    %esi
        popl    %ebx
        retl

# Ctrl-Break (from the BIOS keyboard handler): only noted here; the next
# key read or screen write acts on it, where DOS may be called safely.
# The program takes the break: the BIOS's break flag (bit 7 of 0040:0071h)
# is cleared, or a kernel that looks at it (FreeDOS with BREAK ON) sees the
# break again in a later DOS call, shows a second "^C" and ends the program
# with its own status.
        .globl DosBreakHandler
DosBreakHandler:
        movb    $1, %cs:BreakPressed
        push    %ds
        push    $BiosData
        pop     %ds
        andb    $0x7F, BiosBreak
        pop     %ds
        iret

# Ctrl-C or Ctrl-Break seen by DOS during its output.  DOS has already
# shown "^C" and a line end and has put back the program's own stack, so
# the program ends from here.  While it is ending already, the break is
# let go by.
        .globl DosControlCHandler
DosControlCHandler:
        cmpb    $0, %cs:Ending
        jne     1f
        mov     %cs, %ax
        mov     %ax, %ds
        mov     %ax, %es
        movzwl  %sp, %esp
        cld
        calll   DosControlCEnd     # never returns
1:      iret

# Critical error: no abort/retry prompt.  The code (low byte of DI) is kept
# for the failing call to report, and DOS is told to fail that call.
        .globl DosCriticalHandler
DosCriticalHandler:
        push    %ax
        mov     %di, %ax
        xor     %ah, %ah
        inc     %ax                # 0 stays "no critical error"
        mov     %ax, %cs:CriticalError
        pop     %ax
        mov     $3, %al
        iret
        .section .note.GNU-stack,"",@progbits
