// The program's global state, set up at start and alive for the whole run.
// ResetState gives a run its start values in one place: a module whose
// state must start afresh keeps it in RunState (what it keeps beside, such
// as the stored arguments or the open file's handle, counts only as
// RunState says), so that no reset can be missed.
#ifndef TAVIK_BASE_STATE_H
#define TAVIK_BASE_STATE_H

#include "base/text.h"

extern bool Verbose;           // off with the quiet option
extern bool OptionRecognized;  // the option letter named a command
extern bool TableChanged;      // the key editor changed a slot
extern Text<255> ProgDir;      // the program's directory, with its separator
extern Text<255> ProgName;     // the program's base name, without extension, whole

// The configuration file's whole resolved name (a 255-character path and
// ".cfg" always fit), and whether the last open found the file.
extern Text<259> ConfigFileName;
extern bool FileOpened;

const int16_t ArgumentsNotParsed = -1;

struct RunState {
  int16_t argumentCount;  // args: the arguments stored, or ArgumentsNotParsed
  bool configFileIsOpen;  // keys: the configuration file's handle is open
  bool scanHeld;          // console: an extended key's scan code is read next
  uint8_t heldScan;
};
extern RunState ThisRun;

void ResetState();  // at the start of a run

#endif
