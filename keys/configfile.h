// The configuration file: one 3200-byte record, the KeyTable as it stands.
#ifndef TAVIK_CONFIGFILE_H
#define TAVIK_CONFIGFILE_H

#include "base/text.h"

// The whole resolved name: a 255-character path and ".cfg" always fit.
extern Text<259> ConfigFileName;
extern bool FileOpened;

void OpenConfigFile();
void WriteConfigFile();
void ResetConfigFile();  // closed and unnamed, at program start

#endif
