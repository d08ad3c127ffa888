// How the program stops: the break and the run-time error, whichever
// backend saw them.  The two error entries are real calls, never inlined,
// so that the return address each is called with is the place of the
// failing call; the backend turns it into the report's segment and offset.
#include "platform/stop.h"

#include "platform/platform.h"

void EndOnBreak() {
  WriteText("^C\r\n", 4);
  ProgramEnd(BreakStatus);
}

namespace {

// Writes count digits of value in base, the last just before end.
void PutDigits(char* end, uint32_t value, uint8_t base, uint8_t count) {
  while (count-- > 0) {
    *--end = "0123456789ABCDEF"[value % base];
    value /= base;
  }
}

[[noreturn]] void RunErrorAt(uint8_t code, const void* place) {
  static char report[] = "Runtime error 000 at 0000:0000.\r\n";
  uint32_t location = CodeLocation(place);
  PutDigits(report + 17, code, 10, 3);
  PutDigits(report + 25, location >> 16, 16, 4);
  PutDigits(report + 30, location, 16, 4);
  WriteStandardOutput(report, sizeof report - 1);
  // Standard output redirected to a file or NUL (or to a full disk, which
  // takes none of it) would hide the report: the screen shows it as well.
  if (!StandardOutputIsConsole() && !ScreenNamesRunErrors()) WriteText(report, sizeof report - 1);
  ProgramEnd(code);
}

}  // namespace

__attribute__((noinline)) void RunError(uint8_t code) { RunErrorAt(code, __builtin_return_address(0)); }

__attribute__((noinline)) void StopOnError(uint16_t error) {
  if (error != 0) RunErrorAt(uint8_t(error), __builtin_return_address(0));
}
