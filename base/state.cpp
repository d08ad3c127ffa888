/*
 * Defines the global state; ResetState gives the flags, ConfigFileName and ThisRun their start
 * values but leaves ProgDir and ProgName alone.
 */
#include "base/state.h"

bool Verbose;
bool OptionRecognized;
bool TableChanged;
Text<255> ProgDir;
Text<255> ProgName;
Text<259> ConfigFileName;
bool FileOpened;
RunState ThisRun = {ArgumentsNotParsed, false, false, 0};

void ResetState() {
  Verbose = true;
  OptionRecognized = false;
  TableChanged = false;
  Clear(ConfigFileName);
  FileOpened = false;
  ThisRun = RunState{ArgumentsNotParsed, false, false, 0};
}
