#include "args/args.h"
#include "base/state.h"
#include "console/screen.h"
#include "driver/driver.h"
#include "keys/keytable.h"
#include "platform/platform.h"
#include "platform/stop.h"

namespace {

const char Esc = 27;

// A slot of exactly one NUL is a key without definition.
bool SlotIsUndefined(uint8_t k) { return KeyTable[k - 1].length == 1 && KeyTable[k - 1].chars[0] == 0; }

}  // namespace

// Each definition goes out whole, ESC and the slot's text: a "$" in a
// command is part of the command, not the end of what is sent.  A
// definition that standard output does not take whole is lost, and the
// keys are not set: that stops the program as a short file write does.
// A terminal on standard output would show the sequences as fragments and
// set nothing, so nothing is sent to it.
void SendKeyTable() {
  if (StandardOutputIsTerminal()) return;
  for (uint8_t k = 1; k <= KeyCount; k++) {
    if (SlotIsUndefined(k)) continue;
    char sequence[1 + SlotChars];
    uint8_t length = SlotLength(k);
    sequence[0] = Esc;
    __builtin_memcpy(sequence + 1, KeyTable[k - 1].chars, length);
    if (WriteStandardOutput(sequence, uint16_t(1 + length)) < 1 + length) RunError(101);
  }
}

void WriteKeysNotSet() { WriteLine("Keys not set: the definitions are for a DOS console driver; redirect: >KEYS.ANS"); }

// The default table, which DispatchOption has just built, gives every key
// its own code back; no file is touched.
void ResetKeys() {
  SendKeyTable();
  WriteLineEnd();
  if (StandardOutputIsTerminal()) WriteKeysNotSet();
  else if (Verbose && Equals(UpperCase(ArgStr(1)), "/R")) WriteLine("Function keys reset");
}
