// The DOS keyboard: keys from the BIOS (INT 16h), and the break that the
// INT 1Bh handler notes, acted on at the next key read or screen write.
#include "platform/dos/dos.h"
#include "platform/platform.h"
#include "platform/stop.h"

volatile uint8_t BreakPressed;

// A break pressed since the last look goes to EndOnBreak.  Its "^C" goes
// out through WriteText, which looks again: the flag is cleared first, so
// that look returns at once.
void DosActOnBreak() {
  if (!BreakPressed) return;
  BreakPressed = 0;
  EndOnBreak();
}

uint16_t ReadRawKey() {
  DosActOnBreak();
  uint16_t key = 0;
  asm volatile("push %%bp\n\tint $0x16\n\tpop %%bp" : "+a"(key) : : "memory");
  DosActOnBreak();
  return key;
}

bool RawKeyWaiting() {
  uint16_t ax = 0x0100;
  bool none;
  asm volatile("push %%bp\n\tint $0x16\n\tpop %%bp" : "=@ccz"(none), "+a"(ax) : : "memory");
  return !none;
}
