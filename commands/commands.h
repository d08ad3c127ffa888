// The commands that work on a key file: the key editor, display, initialize.
#ifndef TAVIK_COMMANDS_H
#define TAVIK_COMMANDS_H

#include <stdint.h>

void ConfigureKeys();
void DisplayKeys();
void InitializeFile();

// Writes a slot's command from position start up to the next double quote,
// and after position 78 at the latest.
void WriteSlotCommand(uint8_t keyNumber, uint8_t start);

#endif
