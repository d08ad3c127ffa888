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

// The cursor's place, its row in the high byte.
uint16_t CursorPlace() { return uint16_t(CursorRow() << 8 | CursorColumn()); }

// A definition of the extended code 255, which no key gives, as itself
// behind an empty string: a driver takes it without a change to any key,
// and without moving the cursor; a console without one shows it as text,
// at least from its quote on.
const char Probe[] = "\x1b[0;255;\"\";0;255p";

// Whether a driver takes what the console is given.  What a console
// showed of the probe is blanked again.
bool DriverTakesDefinitions() {
  uint16_t before = CursorPlace();
  WriteStandardOutput(Probe, sizeof Probe - 1);
  uint16_t shown = CursorPlace();
  if (shown == before) return true;
  MoveCursor(uint8_t(before), uint8_t(before >> 8));
  for (uint8_t n = sizeof Probe; n != 0 && CursorPlace() != shown; n--) WriteChar(' ');
  MoveCursor(uint8_t(before), uint8_t(before >> 8));
  return false;
}

}  // namespace

// Each definition goes out whole, ESC and the slot's text: a "$" in a
// command is part of the command, not the end of what is sent.  A
// definition that standard output does not take whole is lost, and the
// keys are not set: that stops the program as a short file write does.
// A terminal on standard output would show the sequences as fragments and
// set nothing, so nothing is sent to it.  On the console, unless TAVIKDRV
// answers, a probe goes first: where no driver takes it, nothing is sent.
bool SendKeyTable() {
  if (StandardOutputIsTerminal()) return false;
  if (StandardOutputIsConsole() && !TavikdrvInstalled() && !DriverTakesDefinitions()) return false;
  for (uint8_t k = 1; k <= KeyCount; k++) {
    if (SlotIsUndefined(k)) continue;
    char sequence[1 + SlotChars];
    uint8_t length = SlotLength(k);
    sequence[0] = Esc;
    __builtin_memcpy(sequence + 1, KeyTable[k - 1].chars, length);
    if (WriteStandardOutput(sequence, uint16_t(1 + length)) < 1 + length) RunError(101);
  }
  return true;
}

void WriteKeysNotSet() {
  if (StandardOutputIsTerminal())
    WriteLine("Keys not set: the definitions are for a DOS console driver; redirect: >KEYS.ANS");
  else WriteLine("Keys not set: no driver took the definitions; load TAVIKDRV first.");
}

// The default table, which DispatchOption has just built, gives every key
// its own code back; no file is touched.
void ResetKeys() {
  bool taken = SendKeyTable();
  WriteLineEnd();
  if (!taken) WriteKeysNotSet();
  else if (Verbose && Equals(UpperCase(ArgStr(1)), "/R")) WriteLine("Function keys reset");
}
