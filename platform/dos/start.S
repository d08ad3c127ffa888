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
