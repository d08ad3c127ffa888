#include "keys/keytable.h"

KeySlot KeyTable[KeyCount];

static_assert(sizeof(KeyTable) == 3200, "the record is 40 slots of 80 bytes");

uint8_t ScanCode(uint8_t keyNumber) { return keyNumber <= 10 ? uint8_t(keyNumber + 58) : uint8_t(keyNumber + 73); }

ScanTextType ScanText(uint8_t scanCode) {
  ScanTextType t;
  Clear(t);
  if (scanCode < 10) Append(t, ' ');
  AppendNumber(t, scanCode);
  return t;
}

uint8_t KeyNumberOfCode(uint8_t code) {
  if (code >= 187 && code <= 196) return uint8_t(code - 186);
  if (code >= 212 && code <= 241) return uint8_t(code - 201);
  return 0;
}

// "[0;59;0;59;p": the key's own extended code as its replacement.
Definition DefaultDefinition(uint8_t scanCode) {
  ScanTextType scan = ScanText(scanCode);
  Definition d;
  Assign(d, "[0;");
  Append(d, scan);
  Append(d, ";0;");
  Append(d, scan);
  Append(d, ";p");
  return d;
}

// "[0;59;\"dir\";13p": the quoted command and Enter as the replacement.
Definition CommandDefinition(uint8_t scanCode, const char* command, uint16_t length) {
  Definition d;
  Assign(d, "[0;");
  Append(d, ScanText(scanCode));
  Append(d, ";\"");
  Append(d, command, length);
  Append(d, "\";13p");
  return d;
}

// Writes the length byte and at most 79 characters; the positions behind
// the text keep what they held.
void StoreDefinition(uint8_t keyNumber, const Definition& text) {
  KeySlot& slot = KeyTable[keyNumber - 1];
  uint8_t n = text.Length < SlotChars ? uint8_t(text.Length) : SlotChars;
  slot.Length = n;
  for (uint8_t i = 0; i < n; i++) slot.Chars[i] = text.Chars[i];
}

void DeleteDefinition(uint8_t keyNumber) {
  KeySlot& slot = KeyTable[keyNumber - 1];
  for (uint8_t i = 0; i < SlotChars; i++) slot.Chars[i] = 0;
  StoreDefinition(keyNumber, DefaultDefinition(ScanCode(keyNumber)));
}

void BuildDefaultTable() {
  uint8_t* bytes = reinterpret_cast<uint8_t*>(KeyTable);
  for (uint16_t i = 0; i < uint16_t(sizeof(KeyTable)); i++) bytes[i] = 0;
  for (uint8_t k = 1; k <= KeyCount; k++) StoreDefinition(k, DefaultDefinition(ScanCode(k)));
}

namespace {
const char* const HeadingPrefix[4] = {"F", "Shift F", "Ctrl F", "Alt F"};
const char* const LabelPrefix[4] = {" F", "SF", "CF", "AF"};
uint8_t GroupOf(uint8_t keyNumber) { return uint8_t((keyNumber - 1) / 10); }
uint8_t NumberInGroup(uint8_t keyNumber) { return uint8_t((keyNumber - 1) % 10 + 1); }
}  // namespace

Text<10> KeyHeading(uint8_t keyNumber) {
  Text<10> t;
  Assign(t, HeadingPrefix[GroupOf(keyNumber)]);
  AppendNumber(t, NumberInGroup(keyNumber));
  return t;
}

Text<4> KeyLabel(uint8_t keyNumber) {
  Text<4> t;
  Assign(t, LabelPrefix[GroupOf(keyNumber)]);
  AppendNumber(t, NumberInGroup(keyNumber));
  return t;
}

char SlotChar(uint8_t keyNumber, uint8_t position) {
  if (position < 1 || position > SlotChars) return 0;
  return KeyTable[keyNumber - 1].Chars[position - 1];
}

uint8_t SlotLength(uint8_t keyNumber) {
  uint8_t n = KeyTable[keyNumber - 1].Length;
  return n < SlotChars ? n : SlotChars;
}
