// What a break does, whichever backend saw it.
#include "platform/platform.h"

void EndOnBreak() {
  WriteText("^C\r\n", 4);
  ProgramEnd(BreakStatus);
}
