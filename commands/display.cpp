#include "commands/commands.h"
#include "console/screen.h"
#include "keys/configfile.h"
#include "keys/keytable.h"
#include "platform/stop.h"

// Lists the keys that carry a non-empty command.  A file that cannot be
// read is reported before the listing begins, on the screen.
void DisplayKeys() {
  OpenConfigFile();
  BeginListing();
  WriteLineEnd();
  WritePrompt("Configuration file = ");
  WriteName(ConfigFileName);
  WriteLineEnd();
  for (uint8_t k = 1; k <= KeyCount; k++) {
    uint8_t start = ListedCommandStart(k);
    if (start == 0) continue;
    WriteLineEnd();
    WriteChars(KeyLabel(k));
    WritePrompt(" = ");
    WriteSlotCommand(k, start);
  }
  WriteLineEnd();
  if (!EndListing()) RunError(101);
}
