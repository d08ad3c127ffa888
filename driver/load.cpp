/*
 * Opens the configuration file, which can refill KeyTable, then sends the table and reports the
 * outcome.
 */
#include "base/state.h"
#include "console/screen.h"
#include "driver/driver.h"
#include "keys/configfile.h"
#include "platform/platform.h"

void LoadKeys() {
  WriteLineEnd();
  OpenConfigFile();
  if (!SendKeyTable()) WriteKeysNotSet();
  else if (Verbose) WriteLine("Function keys set via ", ConfigFileName);
}
