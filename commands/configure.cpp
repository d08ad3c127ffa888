/*
 * Runs the key editor: a key code becomes a key number, whose slot in KeyTable is shown and then
 * takes a typed command or the default. Edits stay in memory until X ends the loop;
 * OfferSaveAndSet then offers to write the table and to set the keys.
 */
#include "base/state.h"
#include "commands/commands.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "driver/driver.h"
#include "keys/configfile.h"
#include "keys/keytable.h"
#include "platform/platform.h"

namespace {

const uint8_t Esc = 27;

// The line editor's work text, kept from one key to the next.
LineText WorkText;

// F1, F3 and F9 alone mean much to DOS itself: ask before changing them.
bool NeedsWarning(uint8_t code) { return code == 187 || code == 189 || code == 195; }

bool ConfirmWarning() {
  WriteLineEnd();
  WriteLine("Changing this key can");
  WriteLine("cause SERIOUS interference with DOS . . .");
  WriteLineEnd();
  WriteLine("Do you wish to continue ? (y/n)");
  if (!IsYes(ReadKeyCode())) return false;
  ClearScreen();
  WritePrompt("Enter a Function Key to setup : ");
  return true;
}

// The command a slot carries, where the editor stores it.
void ShowCurrentCommand(uint8_t k) {
  uint8_t start = CommandStart(k);
  if (start != 0) WriteSlotCommand(k, start);
}

void EditKey(uint8_t k) {
  WriteChars(KeyHeading(k));
  WriteLineEnd();
  WriteLineEnd();
  ShowCurrentCommand(k);
  WriteLineEnd();
  WriteLineEnd();
  WriteLine("Enter the command you wish to perform ");
  WriteLine("- to Delete    ESC to leave unchanged ");
  WriteLineEnd();
  // At most 66 positions: a"b uses 1 + 6 + 1 = 8. The longest definition is 8 + 66 + 5 = 79
  // characters, exactly a slot.
  LineText command = ReadLine(WorkText, CommandRoom, CodedQuoteLength);
  if (Equals(command, "-")) {
    TableChanged = true;
    DeleteDefinition(k);
  } else if (!(command.length == 1 && uint8_t(command.chars[0]) == Esc)) {
    // Enter alone also comes here and stores an empty command, for F1 [0;59;"";13p.
    TableChanged = true;
    StoreDefinition(k, CommandDefinition(ScanCode(k), command.chars, command.length));
  }
}

void OfferSaveAndSet() {
  WriteLineEnd();
  WritePrompt("Save Changes ? ");
  if (IsYes(ReadKeyCode())) {
    WriteConfigFile();
    WriteLineEnd();
    WriteLine("Keys saved to ", ConfigFileName);
  }
  WriteLineEnd();
  WritePrompt("Set function keys now ? ");
  uint8_t answer = ReadKeyCode();
  WriteLineEnd();
  WriteLineEnd();
  // LoadKeys opens the file again and, unless it is empty or the option is /I, sends what the file
  // holds.
  if (IsYes(answer)) LoadKeys();
}

}  // namespace

void ConfigureKeys() {
  OpenConfigFile();
  for (;;) {
    ClearScreen();
    WritePrompt("Enter a Function Key to setup or \"X\" to quit : ");
    uint8_t code = ReadKeyCode();
    if (code == 'X' || code == 'x') break;
    // F1 has scan code 59 and reads as 59 + 128 = 187, key 1; 0 must not reach EditKey, which
    // indexes by k - 1.
    uint8_t k = KeyNumberOfCode(code);
    if (k == 0) continue;
    if (NeedsWarning(code) && !ConfirmWarning()) continue;
    EditKey(k);
  }
  if (TableChanged) OfferSaveAndSet();
}
