#include "base/state.h"
#include "commands/commands.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "keys/configfile.h"
#include "keys/keytable.h"

// Starts a file afresh from the default table: into the key editor, or
// written at once, after a warning when the file exists.
void InitializeFile() {
  OpenConfigFile();
  WriteLineEnd();
  if (FileOpened) {
    WriteLine("This will delete any previous information in");
    WritePrompt("configuration file (");
    WriteName(ConfigFileName);
    WritePrompt(").");
    WriteLineEnd();
    WriteLineEnd();
    WriteLine("Are you sure you want to do this ?");
    if (!IsYes(ReadKeyCode())) return;
  }
  WriteLineEnd();
  WriteLine("Do you wish to configure the keys ? ");
  if (IsYes(ReadKeyCode())) {
    ConfigureKeys();
    return;
  }
  // A first argument such as /IX has read the file's record into the
  // table; what is written must still be the default table.
  BuildDefaultTable();
  WriteConfigFile();
  WriteLineEnd();
  WriteName(ConfigFileName);
  WriteLine(" initialized.");
}
