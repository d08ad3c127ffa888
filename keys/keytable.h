// The 40 function-key definitions, laid out as the configuration file's one
// record: 40 slots of a length byte and 79 character positions.
#ifndef TAVIK_KEYTABLE_H
#define TAVIK_KEYTABLE_H

#include "base/text.h"

const uint8_t KeyCount = 40;
const uint8_t SlotChars = 79;

struct KeySlot {
  uint8_t length;
  char chars[SlotChars];
};

extern KeySlot KeyTable[KeyCount];  // KeyTable[KeyNumber - 1]

typedef Text<80> Definition;  // a slot's text
typedef Text<40> ScanTextType;

uint8_t ScanCode(uint8_t keyNumber);
ScanTextType ScanText(uint8_t scanCode);
// The KeyNumber of a code from ReadKeyCode, 0 when it names no key.
uint8_t KeyNumberOfCode(uint8_t code);

// A command's room in its definition: 66 positions, so that the definition
// fits the slot uncut behind a three-digit ScanText.  A double quote in the
// command takes six of them: it is written as its code between two strings,
// so that a"b becomes "a";34;"b" and the driver reads the quote as text.
const uint8_t CommandRoom = 66;
const uint8_t CodedQuoteLength = 6;

Definition DefaultDefinition(uint8_t scanCode);
Definition CommandDefinition(uint8_t scanCode, const char* command, uint16_t length);
void StoreDefinition(uint8_t keyNumber, const Definition& text);
void DeleteDefinition(uint8_t keyNumber);
void BuildDefaultTable();

// A key's name: the prefix of its group and its number within the group.
typedef Text<10> KeyName;
KeyName KeyNameOf(uint8_t keyNumber, bool heading);
inline KeyName KeyHeading(uint8_t keyNumber) { return KeyNameOf(keyNumber, true); }
inline KeyName KeyLabel(uint8_t keyNumber) { return KeyNameOf(keyNumber, false); }

// Reading a slot's command back.  The command starts behind its opening
// double quote and ends before the next quote that is not a coded one,
// after position 78 at the latest.  The editor finds the opening quote at
// position 7 or 8, where it stores it; the display takes the first quote
// of a slot that holds no default definition and no empty command.  Each
// gives the position behind that quote, 0 when there is none.
uint8_t CommandStart(uint8_t keyNumber);
uint8_t ListedCommandStart(uint8_t keyNumber);
// Writes the command from position start on, a coded quote as the quote.
void WriteSlotCommand(uint8_t keyNumber, uint8_t start);

// The slot's length, kept within its 79 positions even from a damaged file.
uint8_t SlotLength(uint8_t keyNumber);

#endif
