#include "commands/commands.h"
#include "console/screen.h"
#include "keys/configfile.h"
#include "keys/keytable.h"

namespace {

// The position of the first double quote within the slot, 0 when none.
uint8_t FirstQuote(uint8_t k) {
  for (uint8_t p = 1; p <= SlotChars; p++)
    if (SlotChar(k, p) == '"') return p;
  return 0;
}

// A default definition has its ";" at position 8 or 9.
bool HoldsDefault(uint8_t k) { return SlotChar(k, 8) == ';' || SlotChar(k, 9) == ';'; }

}  // namespace

void WriteSlotCommand(uint8_t k, uint8_t start) {
  for (uint8_t p = start; p <= 78 && SlotChar(k, p) != '"'; p++) WriteChar(SlotChar(k, p));
}

// Lists the keys that carry a non-empty command.  A slot with neither a
// default's ";" nor any double quote (only a damaged file has one) is
// passed over like a default.
void DisplayKeys() {
  OpenConfigFile();
  WriteLineEnd();
  WritePrompt("Configuration file = ");
  WriteChars(ConfigFileName);
  WriteLineEnd();
  for (uint8_t k = 1; k <= KeyCount; k++) {
    if (HoldsDefault(k)) continue;
    uint8_t p = FirstQuote(k);
    if (p == 0 || SlotChar(k, uint8_t(p + 1)) == '"') continue;
    WriteLineEnd();
    WriteChars(KeyLabel(k));
    WritePrompt(" = ");
    WriteSlotCommand(k, uint8_t(p + 1));
  }
  WriteLineEnd();
}
