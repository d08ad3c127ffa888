#include "base/state.h"
#include "console/screen.h"
#include "driver/driver.h"
#include "keys/configfile.h"

void LoadKeys() {
  WriteLineEnd();
  OpenConfigFile();
  SendKeyTable();
  if (Verbose) WriteLine("Function keys set via ", ConfigFileName);
}
