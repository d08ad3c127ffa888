# TAVIKDRV.COM's resident part in assembly: the interrupt entries and what
# they do around the sequence parser and the reassignments (C++, in
# tavikdrv/).  Resident, from the PSP's offset 0 on, are the bytes of a
# sequence being read and a stack of the driver's own, this code and the
# C++ (moved down behind them), and behind those the variables and the
# reassignments; the start-up code (the end of this file and install.cpp)
# lies where those go and is given up when the driver stays resident.
#
# Console output (INT 21h 02h, 06h, 09h, 40h) and key reads (INT 16h)
# for DOS, or under /A for every program, run on the driver's stack, where
# the C++ code can run: -m16 code, which needs DS = ES = SS = CS and
# addresses with 32-bit registers.
# Interrupts stay on while they do, off only for a few instructions:
# while an entry takes the driver's stack (Enter) and gives it back
# (Leave), and while a call comes back to it (BackToDriver), whatever the
# output.  The handlers before ours that they call run on the caller's
# own stack.  The driver's holds its frames, whose depth the tests measure
# and the build bounds, and the frames of the hardware interrupts taken
# meanwhile, for which it keeps InterruptRoom bytes more (tavikdrv.ld).
# An entry that finds the driver's stack in use goes straight on to the
# handler before ours, writing nothing but EnterTo: the globals of the
# entry under way (EntrySp, DriverSp, AnswerFlags, LeaveTo) hold until its
# Leave, with interrupts off, has cleared Busy.
# DOS console reads and the status services are passed on from the
# caller's stack.
#
# The lines "# stack: NAME BYTES CALLEE..." say what each routine here
# puts on the driver's stack, its return address included, and what it
# calls or jumps to from there; tavikdrv/dos/stack.cmake adds the C++
# frames that the compiler reports and fails the build when the deepest
# chain passes StackSize less InterruptRoom.

#include "realmode/needs386.inc"
#include "realmode/tavikdrv.h"
#include "tavikdrv/dos/frame.h"
#include "tavikdrv/dos/resident.h"

        .code16
        .set    ResultFlags, 0x08D5  # CF PF AF ZF SF OF
        .set    Esc, 27
        .set    BiosSegment, 0xF000

        .section .text.start,"ax"
        .globl  _start
_start: jmp     DriverStart

        .text
        .globl  Hook21, Hook16, Hook2F, Hook20

# The caller's registers as a frame on the driver's stack, BP pointing at
# it (PUSHAL, then DS, ES and FS, 38 bytes: the Frame offsets of
# frame.h); the caller's SS:SP, at whose top is the interrupt's own frame,
# in EntrySp.
# Called by an entry laid out as "ljmp" to its handler before ours (5
# bytes), "call Enter" (3 bytes), then the code for the frame: on to
# that code with interrupts on, through a copy of EnterTo on the
# driver's stack, which a nested entry cannot change (the copy takes the
# place of the callee's return address: no deeper than the bound); to the
# jump when the driver's stack is in use, interrupts still off.  The entry
# comes with interrupts off, as INT leaves them, unless a handler loaded
# after ours turned them on and chained with PUSHF and CALL FAR: Enter
# turns them off itself, so that the test and setting of Busy are one.
# stack entries: Enter
# stack: Enter 38 OutParse KeyParse
Enter:  cli                          # atomic, whatever the caller's IF
        popw    %cs:EnterTo
        cmpb    $0, %cs:Busy
        jne     1f
        movb    $1, %cs:Busy
        mov     %sp, %cs:EntrySp
        mov     %ss, %cs:EntrySs
        push    %cs
        pop     %ss
        mov     $StackTop, %esp      # the C++ code addresses with ESP
        push    %fs
        push    %es
        push    %ds
        pushal
        mov     %sp, %bp
        push    %cs
        pop     %ds
        push    %cs
        pop     %es
        cld
        push    EnterTo
        sti
        ret
1:      subw    $8, %cs:EnterTo      # back to the jump before the call
        jmp     *%cs:EnterTo

# Back to the caller: Answer with the frame's registers and the result
# flags as they are now, Chain21 handing the frame's registers on to the
# handler before ours.  Interrupts are off from the frame's registers on
# to the IRET or the jump, which gives the caller's flags back.
# stack: Answer 2
Answer: pushf
        popw    AnswerFlags
        movw    $AnswerTail, LeaveTo
        jmp     Leave
Chain21:
        movw    $Chain21Tail, LeaveTo
Leave:  cli
        mov     %bp, %sp
        popal
        pop     %ds
        pop     %es
        pop     %fs
        lss     %cs:EntrySp, %sp
        movb    $0, %cs:Busy
        jmp     *%cs:LeaveTo
AnswerTail:
        push    %bp
        mov     %sp, %bp
        push    %ax
        mov     ReturnFlags(%bp), %ax          # flags ^= (flags ^ answer) & result flags
        xor     %cs:AnswerFlags, %ax
        and     $ResultFlags, %ax
        xor     %ax, ReturnFlags(%bp)
        pop     %ax
        pop     %bp
        iret
Chain21Tail:
        ljmp    *%cs:Old21

# Calls the handler before ours, with the registers as they are, from the
# caller's stack with interrupts on, and comes back to the driver's stack
# with its registers and flags.
# stack: CallOld16 2
# stack: CallOld21 2
CallOld16:
        mov     %sp, DriverSp
        lss     EntrySp, %sp
        pushf
        lcall   *Old16
        jmp     BackToDriver
CallOld21:
        mov     %sp, DriverSp
        lss     EntrySp, %sp
        pushf
        lcall   *Old21
BackToDriver:
        cli
        push    %cs
        pop     %ss
        mov     %cs:DriverSp, %sp
        sti
        ret

# ZF clear (JNZ taken) when a replacement is pending.
# stack: Pending 2
Pending:
        cmpb    $0, %cs:TypeLeft
        ret

# void* memmove(void* to, const void* from, size_t n), as the C++ code
# calls it (EAX, EDX, ECX), and memcpy the same: one string move, from the
# top down when the bytes move up over themselves, none when they stay.
# stack: memmove 8
# stack: memcpy 8
        .globl  memmove, memcpy
memmove:
memcpy:
        push    %di                  # the addresses fit in 16 bits
        push    %si
        mov     %ax, %di
        mov     %dx, %si
        cmp     %si, %di
        je      2f                   # in place: nothing moves
        jb      1f
        add     %cx, %di
        dec     %di
        add     %cx, %si
        dec     %si
        std
1:      rep movsb
        cld
2:      pop     %si
        pop     %di
        retl

# ---- INT 21h.

Hook21:
        cmp     $0x02, %ah
        je      Output
        cmp     $0x09, %ah
        je      Output
        cmp     $0x40, %ah
        je      Output
        cmp     $0x06, %ah
        je      Direct
        cmp     $0x0B, %ah
        je      Status
        cmp     $0x44, %ah
        je      Ioctl
        test    %ah, %ah             # 00h
        jz      Ending
        cmp     $0x31, %ah
        je      Ending
        cmp     $0x4C, %ah
        je      Ending
        cmp     $0x3F, %ah
        je      HandleRead
        cmp     $0x01, %ah
        je      ConsoleRead
        cmp     $0x07, %ah           # 07h 08h 0Ah 0Ch (09h and 0Bh are taken)
        jb      Pass21
        cmp     $0x0C, %ah
        jbe     ConsoleRead
Pass21: ljmp    *%cs:Old21

# A program ends (INT 21h 00h, 31h, 4Ch, or INT 20h): what it left
# untyped is dropped, a console read it was in is over, and so is a call
# of the driver's it was in (ended by Ctrl-C, DOS never returns to it, and
# the stack is free again), and a hold of its keys.
Ending: call    ProgramEnds
        jmp     Pass21
Hook20: call    ProgramEnds
        ljmp    *%cs:Old20
ProgramEnds:
        push    %ax
        mov     %cs:Mode, %ax        # Busy clear, ServeAll as the mode sets it
        mov     %ax, %cs:Busy
        mov     %al, %cs:TypeLeft    # AL, Busy's 0: nothing left to type
        pop     %ax
        ret

# The caller's read, with INT 16h reads meanwhile served as DOS's own.
# A read of a handle (3Fh) is one only where the handle is the console
# input: a kernel that peeks at the keyboard inside a file read (FreeDOS
# with BREAK ON) must get the real keys there, and start no replacement.
HandleRead:
        call    ConsoleInput
        jnz     Pass21
ConsoleRead:
        call    ReadConsole
Return21:
        sti
        retf    $2
ReadConsole:
        incb    %cs:ServeAll
        pushf
        lcall   *%cs:Old21
        pushf
        decb    %cs:ServeAll
        popf
        ret

# 06h: DL = FFh takes a character if one waits.  DOSBox looks only at the
# BIOS buffer, so a pending replacement is read with 07h.
Direct: cmp     $0xFF, %dl
        jne     Output
        call    Pending
        jz      ConsoleRead
        mov     $0x07, %ah
        call    ReadConsole
        test    %sp, %sp             # ZF clear: a character
        jmp     Return21

# 0Bh and IOCTL 4406h on the console input: a pending replacement is
# input waiting.
Status: call    Pending
        jz      Pass21
        mov     $0xFF, %al
        iret
Ioctl:  cmp     $0x06, %al
        jne     Pass21
        call    Pending
        jz      Pass21
        call    ConsoleInput
        jnz     Pass21
        mov     $0xFF, %al
        clc
        jmp     Return21

# ZF set when the handle in BX is the console input: a device (IOCTL
# 4400h, DL bit 7) that is the standard input (bit 0).
ConsoleInput:
        push    %ax
        push    %dx
        mov     $0x4400, %ax
        pushf
        lcall   *%cs:Old21
        jnc     1f
        xor     %dl, %dl
1:      not     %dl
        test    $0x81, %dl
        pop     %dx
        pop     %ax
        ret

# Console output goes on at once, as it is, when it cannot touch a
# definition: no sequence is begun, and it is a character other than ESC,
# or a block in which every ESC begins a sequence that is none (colours,
# the cursor: ESC "[", digits and ";", then any other letter).  Else, when
# it is written to a handle that DOS reports as the console output (02h,
# 06h and 09h write to handle 1), it goes through the sequence parser, and
# what that passes on is written with the caller's function, 09h and 40h
# through 40h.  The scan runs with interrupts on, on the caller's stack;
# they are off again for the handler before ours, as INT gives it.
Output: cmpb    $0, %cs:SequenceHeld
        jne     OutParse
        cmp     $0x09, %ah
        jae     OutScan
        cmp     $Esc, %dl
        je      OutParse
        jmp     OutPass
OutScan:
        sti
        push    %es
        push    %di
        push    %cx
        push    %ax
        push    %ds
        pop     %es
        mov     %dx, %di
        cmp     $0x09, %ah
        jne     1f
        call    StringLength
1:      call    MayDefine
        pop     %ax
        pop     %cx
        pop     %di
        pop     %es
        cli
        jc      OutParse
OutPass:
        ljmp    *%cs:Old21
# stack: OutParse 0 CallOld21 StringLength Feed Answer
OutParse:
        call    Enter
        cmp     $0x40, %ah
        jne     1f
        jcxz    OutChain             # 40h: BX the caller's handle
        jmp     OutHandleSet
1:      mov     $1, %bx              # 02h, 06h, 09h: standard output
OutHandleSet:
        mov     %ah, OutFunction
        mov     %bx, OutHandle
        mov     $0x4400, %ax
        call    CallOld21
        jc      OutChain
        not     %dl
        test    $0x82, %dl           # a device, the console output
        jnz     OutChain
        cmpb    $0x09, FrameAH(%bp)
        jae     OutBlock
        mov     FrameDL(%bp), %al         # DL
        call    Feed
        mov     FrameDL(%bp), %al
        mov     %al, FrameAL(%bp)         # AL: the character, as DOS gives it back
        jmp     Answer
OutChain:
        jmp     Chain21

# CX: the bytes before "$" at ES:DI.  This scan and MayDefine's go a byte
# an instruction pair, as REPNE SCASB would: DOSBox takes no interrupt
# inside a string scan, however long, and the block may be 64 KB.
# stack: StringLength 4
StringLength:
        push    %di
        mov     $'$', %al
        or      $-1, %cx
1:      scasb
        loopne  1b
        not     %cx
        dec     %cx
        pop     %di
        ret

# CF set when the CX bytes at ES:DI may touch a definition: an ESC "["
# whose digits and ";" run up to a quote, a "p" or the end, or an ESC at
# the end.
MayDefine:
1:      jcxz    3f
        mov     $Esc, %al
5:      scasb
        loopne  5b
        jne     3f
        jcxz    4f
        cmpb    $'[', %es:(%di)
        jne     1b
2:      inc     %di
        dec     %cx
        jz      4f
        mov     %es:(%di), %al
        cmp     $';', %al
        je      2b
        cmp     $'"', %al
        je      4f
        cmp     $'p', %al
        je      4f
        sub     $'0', %al
        cmp     $10, %al
        jb      2b
        jmp     1b
3:      clc
        ret
4:      stc
        ret

# 09h: DS:DX up to "$"; 40h: CX bytes at DS:DX.  Counted into SI, and fed
# to the parser.
OutBlock:
        mov     FrameDS(%bp), %fs
        mov     FrameDX(%bp), %di
        mov     FrameCX(%bp), %si
        cmpb    $0x09, FrameAH(%bp)
        jne     1f
        push    %fs
        pop     %es
        call    StringLength
        push    %cs
        pop     %es
        mov     %cx, %si
1:      movb    $0x40, OutFunction
        movw    $0, OutError
        test    %si, %si
        jz      FeedEnd
FeedNext:
        mov     %fs:(%di), %al
        call    Feed
        inc     %di
        dec     %si
        jnz     FeedNext
FeedEnd:
        cmpb    $0x09, FrameAH(%bp)
        jne     1f
        movb    $'$', FrameAL(%bp)        # 09h: AL = "$", as DOS gives it back
        jmp     Answer
1:      mov     FrameCX(%bp), %ax         # 40h: all CX bytes written,
        mov     OutError, %dx
        neg     %dx                  # CF: a write failed
        jnc     2f
        neg     %dx                  # CF stays set
        mov     %dx, %ax             # the error of the first failed write
2:      mov     %ax, FrameAX(%bp)
        jmp     Answer

# AL to the sequence parser, its bytes to show to PassOut.
# stack: Feed 2 FeedConsoleByte
Feed:   movzbl  %al, %eax
        mov     $PassOut, %edx
        calll   FeedConsoleByte
        ret

# void PassOut(uint8_t), called by the parser for each byte to show: a
# character through 02h or 06h (06h cannot write FFh), or through 40h to
# OutHandle, keeping the first failure's error code.
# stack indirect: PassOut
# stack: PassOut 6 CallOld21
PassOut:
        mov     OutFunction, %ah
        cmp     $0x40, %ah
        je      1f
        mov     %al, %dl
        cmp     $0xFF, %al
        jne     2f
        mov     $0x02, %ah
2:      call    CallOld21
        retl
1:      mov     %al, OutByte
        push    %bx
        mov     OutHandle, %bx
        mov     $1, %cx
        mov     $OutByte, %dx
        call    CallOld21
        pop     %bx
        jnc     3f
        cmpw    $0, OutError
        jne     3f
        mov     %ax, OutError
3:      retl

# ---- INT 16h: reads (00h, 10h) and tests (01h, 11h) for DOS console input
# (made from the BIOS segment by the DOSBox shell, or while DOS reads the
# console), and under /A, while no program holds them, those of every
# caller, take the replacement's keystrokes, or the next key, which starts
# its replacement if it has one.
# Other callers get the real keys.

Hook16:
        test    $0xEE, %ah
        jnz     KeyChain
        cmpb    $0, %cs:ServeAll
        jne     Keyboard
        push    %bp
        mov     %sp, %bp
        cmpw    $BiosSegment, ReturnCS(%bp)
        pop     %bp
        jne     KeyChain
# No replacement pending, the key waiting is peeked at; one that has no
# replacement for certain (KeyMarks: its character's bit and its scan
# code's are clear) is left to the handler before ours.
Keyboard:
        cmpb    $0, %cs:TypeLeft     # a replacement pending
        jne     KeyParse
        push    %ax
        push    %bx
        or      $1, %ah
        pushf
        lcall   *%cs:Old16
        stc
        jz      1f                   # no key waits
        movzbw  %al, %bx
        bt      %bx, %cs:KeyMarks
        jc      1f
        mov     %ah, %bl
        xor     $0x80, %bl
        bt      %bx, %cs:KeyMarks
1:      pop     %bx
        pop     %ax
        jc      KeyParse
KeyChain:
        ljmp    *%cs:Old16
# stack: KeyParse 0 Pending PeekKeystroke NextKeystroke CallOld16 StartReplacement Answer
KeyParse:
        call    Enter
        mov     %ah, %bl             # the function
KeyNext:
        call    Pending
        jz      KeyFromBios
        test    $1, %bl
        jz      1f
        calll   PeekKeystroke
        jmp     KeyShown
1:      calll   NextKeystroke
KeyShown:
        mov     %ax, FrameAX(%bp)
KeyGiven:
        test    %sp, %sp             # ZF clear: a keystroke
        jmp     Answer
KeyFromBios:
        mov     %bl, %ah
        call    CallOld16
        mov     %ax, FrameAX(%bp)
        lahf
        test    $1, %bl
        jz      1f
        sahf
        jz      Answer               # a test, and no key waits
1:      mov     FrameAX(%bp), %ax    # the C++ code widens what it is given
        calll   StartReplacement
        test    %al, %al
        jz      KeyGiven             # no replacement: the key itself
        test    $1, %bl
        jz      KeyNext
        calll   PeekKeystroke        # a test: the replacement's first keystroke
        movb    $0, TypeLeft         # shown, and the key left for the read
        jmp     KeyShown

# ---- INT 2Fh: the installation check, AX = D400h, answered with AL = FFh,
# BX = "TK", CX = this entry's offset (the same build) and ES = the
# driver's segment.  Nothing else is answered, AX = 1A00h least of all.
# BX on the check may ask for more.  BX = 1 (TavikdrvHold), as TAVIK asks
# at its start, holds the replacements: its own key reads get the real
# keys, /A or not.  BX = 2 (TavikdrvGiveBack), as TAVIK asks on every way
# out, gives them back: every caller's reads are served as the mode says
# again.  The give-back undoes the hold alone, leaving what is being typed,
# a DOS read under way and the driver's stack as they are, so a caller
# that asks from inside an interrupt or a DOS read harms nothing.  Every
# program end gives them back as well (ProgramEnds), for a program that
# ends without asking.  The standard ANSI driver's check (AX = 1A00h,
# passed on) holds them too, unasked: every TAVIK makes it at its start,
# one of before the request as well.  A check with any other BX changes
# nothing.

Hook2F:
        cmp     $AnsiCheck, %ax
        je      1f
        cmp     $TavikdrvCheck, %ax
        jne     Pass2F
        cmp     $TavikdrvGiveBack, %bx
        jne     3f
        mov     %cs:Mode+1, %bl      # BX: 0, or 80h under /A (never 1)
        or      %bl, %cs:ServeAll    # ServeEveryCaller again under /A
3:      mov     $0xFF, %al
        dec     %bx                  # ZF: BX was TavikdrvHold, 1: asked
        mov     $TavikdrvSignature, %bx
        mov     $Hook2F, %cx
        push    %cs
        pop     %es
        jnz     2f
1:      andb    $~ServeEveryCaller, %cs:ServeAll
        test    %al, %al             # the ANSI check, 0 in AL, goes on
        jz      Pass2F
2:      iret
Pass2F: ljmp    *%cs:Old2F

        .data
        .globl  Old21, Old16, Old2F, Old20, Mode
        .balign 2                    # far pointers, read by ljmp and lcall
Old21:  .long   0
Old16:  .long   0
Old2F:  .long   0
Old20:  .long   0
# The mode, which every program end puts in Busy and ServeAll, one word:
# Busy clear, and ServeEveryCaller in ServeAll under /A (ModeAllPrograms),
# which a give-back (Hook2F) puts in ServeAll again.
# TAVIKDRV sets it at its start, and /A and /D while it is loaded.
Mode:   .word   0
Busy:   .byte   0                    # the driver's stack is in use
# Every caller's INT 16h reads and tests take the replacements while it is
# not 0: its low bits count the DOS console reads under way, and
# ServeEveryCaller stands for /A while no program holds the keys.
ServeAll: .byte 0

# Set before they are read: no first value, and not in the file.
        .bss
EntrySp: .word  0                    # EntrySp and EntrySs: one far pointer
EntrySs: .word  0
DriverSp: .word 0
AnswerFlags: .word 0
LeaveTo: .word  0
EnterTo: .word  0
OutHandle: .word 0
OutError: .word 0
OutFunction: .byte 0
OutByte: .byte  0

# ---- The start: TAVIKDRV needs a 386, as its C++ code does.
        .section .transient.text,"ax"
DriverStart:
        Needs386 NeedsA386, 1
        movzwl  %sp, %esp
        calll   DriverMain
NeedsA386:
        .ascii  "TAVIKDRV needs a 386 or later\r\n$"
        .section .note.GNU-stack,"",@progbits
