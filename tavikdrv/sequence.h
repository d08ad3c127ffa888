// Takes the key-reassignment sequences out of the console output: ESC "["
// then parameters separated by ";" and ending in "p", each a decimal
// number or a double-quoted string.  The first parameter names the key (an
// ASCII code, a quoted character, or 0;n for the extended key with scan
// code n), the rest is its replacement (a number is one character, 0;n an
// extended keystroke, a string its characters).  Every other byte, and a
// malformed or unfinished sequence, is passed on as it came.
#ifndef TAVIK_TAVIKDRV_SEQUENCE_H
#define TAVIK_TAVIKDRV_SEQUENCE_H

#include <stdint.h>

// The longest sequence taken whole, as long as TAVIK's longest (ESC and a
// slot's 79 characters); a longer one is passed on.
const uint8_t SequenceRoom = 80;

typedef void (*PassByte)(uint8_t byte);

// Called from the driver's entries too, hence the C names.
extern "C" {
// One byte written to the console, in the order written, whichever DOS
// function wrote it.  Bytes that the console is to show go to pass.
void FeedConsoleByte(uint8_t byte, PassByte pass);
// The bytes held of the sequence begun, kept to be passed on if it fails;
// 0 while none has begun.
extern uint8_t SequenceHeld;
}
// True while no sequence has begun: a byte other than ESC passes at once.
inline bool SequenceIdle() { return SequenceHeld == 0; }
void ResetSequence();

#endif
