// The commands that work on a key file: the key editor, display, initialize.
#ifndef TAVIK_COMMANDS_H
#define TAVIK_COMMANDS_H

#include <stdint.h>

void ConfigureKeys();
void DisplayKeys();
void InitializeFile();

#endif
