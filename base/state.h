// The program's global state, set up at start and alive for the whole run.
#ifndef TAVIK_BASE_STATE_H
#define TAVIK_BASE_STATE_H

#include "base/text.h"

extern bool Verbose;           // off with the quiet option
extern bool OptionRecognized;  // the option letter named a command
extern bool TableChanged;      // the key editor changed a slot
extern Text<255> ProgDir;      // the program's directory, with its separator
extern Text<255> ProgName;     // the program's base name, without extension, whole

#endif
