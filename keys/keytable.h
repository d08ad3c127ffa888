// The 40 function-key definitions, laid out as the configuration file's one
// record: 40 slots of a length byte and 79 character positions.
#ifndef TAVIK_KEYTABLE_H
#define TAVIK_KEYTABLE_H

#include "base/text.h"

const uint8_t KeyCount = 40;
const uint8_t SlotChars = 79;

struct KeySlot {
  uint8_t Length;
  char Chars[SlotChars];
};

extern KeySlot KeyTable[KeyCount];  // KeyTable[KeyNumber - 1]

typedef Text<80> Definition;  // a slot's text
typedef Text<40> ScanTextType;

uint8_t ScanCode(uint8_t keyNumber);
ScanTextType ScanText(uint8_t scanCode);
// The KeyNumber of a code from ReadKeyCode, 0 when it names no key.
uint8_t KeyNumberOfCode(uint8_t code);

Definition DefaultDefinition(uint8_t scanCode);
Definition CommandDefinition(uint8_t scanCode, const char* command, uint16_t length);
void StoreDefinition(uint8_t keyNumber, const Definition& text);
void DeleteDefinition(uint8_t keyNumber);
void BuildDefaultTable();

Text<10> KeyHeading(uint8_t keyNumber);
Text<4> KeyLabel(uint8_t keyNumber);

// Position p (from 1) of a slot; positions past 79 read as NUL.
char SlotChar(uint8_t keyNumber, uint8_t position);
// The slot's length, kept within its 79 positions even from a damaged file.
uint8_t SlotLength(uint8_t keyNumber);

#endif
