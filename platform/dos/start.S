# Start-up and interrupt handlers of TAVIK.EXE.  The program runs in one
# 64 KB segment, as a .COM does: CS = DS = ES = SS = the PSP's segment, the
# image at offset 100h.  The C++ code is -m16 code, which addresses with
# 32-bit registers and calls with 32-bit return addresses.

        .section .text.start,"ax"
        .code16
        .globl _start
_start:
        pushf                      # kept, to be put back after the test
        # Refuse a processor older than the 386 before any 32-bit register
        # is touched: on an 8086 flag bits 12-15 read back as ones, on a
        # 286 in real mode they read back as zeros.
        pushf
        pop     %ax
        and     $0x0FFF, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        and     $0xF000, %ax
        cmp     $0xF000, %ax
        je      1f
        mov     $0x7000, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        test    $0x7000, %ax
        jnz     2f
1:      mov     $NeedsA386, %dx
        mov     $0x09, %ah
        int     $0x21
        mov     $0x4CFF, %ax
        int     $0x21

2:      popf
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
# DI are loaded from the six words of Regs and stored back after the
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
        mov     2(%si), %bx
        mov     4(%si), %cx
        mov     6(%si), %dx
        mov     10(%si), %di
        mov     (%si), %ax
        mov     8(%si), %si
        retl

StoreRegs:
        popl    %ebp               # the Regs pointer; flags stay as they are
        mov     %ax, (%bp)
        mov     %bx, 2(%bp)
        mov     %cx, 4(%bp)
        mov     %dx, 6(%bp)
        mov     %si, 8(%bp)
        mov     %di, 10(%bp)
        setc    %al
        movzbl  %al, %eax
        popl    %ebp
        popl    %edi
        popl    %esi
        popl    %ebx
        retl

# Ctrl-Break (from the BIOS keyboard handler): only noted here; the next
# key read or screen write acts on it, where DOS may be called safely.
        .globl DosBreakHandler
DosBreakHandler:
        movb    $1, %cs:BreakPressed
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
