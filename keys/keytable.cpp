#include "keys/keytable.h"
#include "console/screen.h"

KeySlot KeyTable[KeyCount];

static_assert(sizeof(KeyTable) == RecordBytes, "the record is 40 slots of 80 bytes");

uint8_t ScanCode(uint8_t keyNumber) { return keyNumber <= 10 ? uint8_t(keyNumber + 58) : uint8_t(keyNumber + 73); }

// Written digit by digit: the code has at most three.
ScanTextType ScanText(uint8_t scanCode) {
  ScanTextType t;
  t.length = 0;
  if (scanCode >= 100) t.chars[t.length++] = char('0' + scanCode / 100);
  t.chars[t.length++] = scanCode < 10 ? ' ' : char('0' + scanCode / 10 % 10);
  t.chars[t.length++] = char('0' + scanCode % 10);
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

namespace {
// A double quote within a command: the string ends, the quote follows as
// its code, and a new string begins.
const char CodedQuote[CodedQuoteLength + 1] = "\";34;\"";
}  // namespace

// "[0;59;\"dir\";13p": the quoted command and Enter as the replacement.
Definition CommandDefinition(uint8_t scanCode, const char* command, uint16_t length) {
  Definition d;
  Assign(d, "[0;");
  Append(d, ScanText(scanCode));
  Append(d, ";\"");
  for (uint16_t i = 0; i < length; i++)
    if (command[i] == '"') Append(d, CodedQuote);
    else Append(d, command[i]);
  Append(d, "\";13p");
  return d;
}

// Writes the length byte and at most 79 characters; the positions behind
// the text keep what they held.
void StoreDefinition(uint8_t keyNumber, const Definition& text) {
  KeySlot& slot = KeyTable[keyNumber - 1];
  uint8_t n = text.length < SlotChars ? uint8_t(text.length) : SlotChars;
  slot.length = n;
  for (uint8_t i = 0; i < n; i++) slot.chars[i] = text.chars[i];
}

void DeleteDefinition(uint8_t keyNumber) {
  KeySlot& slot = KeyTable[keyNumber - 1];
  for (uint8_t i = 0; i < SlotChars; i++) slot.chars[i] = 0;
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

KeyName KeyNameOf(uint8_t keyNumber, bool heading) {
  KeyName t;
  Assign(t, (heading ? HeadingPrefix : LabelPrefix)[GroupOf(keyNumber)]);
  uint8_t n = NumberInGroup(keyNumber);
  if (n == 10) Append(t, "10");
  else Append(t, char('0' + n));
  return t;
}

uint8_t SlotLength(uint8_t keyNumber) {
  uint8_t n = KeyTable[keyNumber - 1].length;
  return n < SlotChars ? n : SlotChars;
}

namespace {

// What stands at position p (2 to 80) of a slot: 0 for no double quote,
// 1 for the quote that ends a command, CodedQuoteLength for a coded quote.
uint8_t QuoteAt(const KeySlot& slot, uint8_t p) {
  if (p > SlotChars || slot.chars[p - 1] != '"') return 0;
  if (p > SlotChars + 1 - CodedQuoteLength) return 1;
  for (uint8_t i = 1; i < CodedQuoteLength; i++)
    if (slot.chars[p - 1 + i] != CodedQuote[i]) return 1;
  return CodedQuoteLength;
}

}  // namespace

uint8_t CommandStart(uint8_t keyNumber) {
  const KeySlot& slot = KeyTable[keyNumber - 1];
  if (slot.chars[6] == '"') return 8;
  if (slot.chars[7] == '"') return 9;
  return 0;
}

// A default definition has its ";" at position 8 or 9.  So has a command
// that begins with a quote, coded behind an opening quote at 7, but that is
// a command all the same.  A slot with neither a default's ";" nor any
// double quote (only a damaged file has one) is passed over like a default.
uint8_t ListedCommandStart(uint8_t keyNumber) {
  const KeySlot& slot = KeyTable[keyNumber - 1];
  bool codedFirst = slot.chars[6] == '"' && QuoteAt(slot, 8) == CodedQuoteLength;
  if ((slot.chars[7] == ';' || slot.chars[8] == ';') && !codedFirst) return 0;
  uint8_t p = 1;
  while (slot.chars[p - 1] != '"')
    if (++p > SlotChars) return 0;
  return QuoteAt(slot, uint8_t(p + 1)) == 1 ? 0 : uint8_t(p + 1);
}

void WriteSlotCommand(uint8_t keyNumber, uint8_t start) {
  const KeySlot& slot = KeyTable[keyNumber - 1];
  for (uint8_t p = start; p <= 78; p++) {
    uint8_t quote = QuoteAt(slot, p);
    if (quote == 1) return;
    WriteChar(slot.chars[p - 1]);
    if (quote != 0) p = uint8_t(p + CodedQuoteLength - 1);
  }
}
