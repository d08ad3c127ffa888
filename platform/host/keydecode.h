// What a terminal sends for a key, turned into the PC's key: an ordinary
// character code, or an extended key's scan code.  A pure function over
// the bytes read so far, so that it can be tried without a terminal.
#ifndef TAVIK_KEYDECODE_H
#define TAVIK_KEYDECODE_H

#include <stddef.h>
#include <stdint.h>

// The families of terminals whose keys differ; TERM tells them apart.
enum KeyTerminal : uint8_t { XtermKeys = 1, RxvtKeys = 2, LinuxKeys = 4 };
KeyTerminal KeyTerminalOfType(const char* term);  // TERM's value, or null

// One key taken from the front of the input.  length 0: the bytes so far
// begin a sequence that has not all come yet.  Otherwise the key took
// length bytes and is the character code (1 to 255), or, when code is 0,
// the extended key scan; code and scan both 0: the bytes are no PC key.
struct DecodedKey {
  uint8_t length;
  uint8_t code;
  uint8_t scan;
};

// finished: no more bytes will come for this key (the short wait after an
// Esc is over, or the input has ended); then length is never 0.
DecodedKey DecodeKey(const uint8_t* bytes, size_t count, KeyTerminal terminal, bool finished);

#endif
