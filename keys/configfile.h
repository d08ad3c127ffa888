// The configuration file: one 3200-byte record, the KeyTable as it stands.
#ifndef TAVIK_CONFIGFILE_H
#define TAVIK_CONFIGFILE_H

#include "base/state.h"

void OpenConfigFile();
void WriteConfigFile();

#endif
