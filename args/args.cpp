#include "args/args.h"
#include "base/state.h"
#include "platform/platform.h"
#include "platform/stop.h"

namespace {

// Argument 0, the program's path, and as many as the memory holds.
const int16_t MaxArguments = ArgumentTexts - 1;

char* Entries[MaxArguments + 1];  // each a length byte and 255 characters

enum SplitState { Between, Unquoted, Quoted, AfterQuote };

// Keeps a text in its own 256-byte argument block.
void StoreEntry(int16_t n, const ArgText& t) {
  char* block = AllocateArgumentText();
  if (block == nullptr) RunError(203);
  block[0] = char(t.length);
  for (uint16_t i = 0; i < t.length; i++) block[i + 1] = t.chars[i];
  Entries[n] = block;
}

// The program path: after the first byte 1 of the environment block, skip
// it and the byte after it, and copy up to the next NUL.  A block with no
// byte 1 gives an empty path.
void ParseProgramPath() {
  ArgText path;
  Clear(path);
  uint16_t size = EnvironmentSize();
  uint16_t i = 0;
  while (i < size && EnvironmentByte(i) != 1) i++;
  for (i += 2; i < size; i++) {
    uint8_t c = EnvironmentByte(i);
    if (c == 0) break;
    Append(path, char(c));
  }
  StoreEntry(0, path);
}

void StoreArgument(ArgText& current) {
  if (ThisRun.argumentCount < MaxArguments) {
    ThisRun.argumentCount++;
    StoreEntry(ThisRun.argumentCount, current);
  }
  Clear(current);
}

// Splits the command tail with one blank appended: blanks separate, double
// quotes group where an argument begins, "" inside quotes is one quote, and
// a hyphen that begins an unquoted argument becomes a slash.
void SplitCommandTail() {
  ArgText command;
  Clear(command);
  uint8_t tailLength = CommandTailLength();
  for (uint8_t i = 0; i < tailLength; i++) Append(command, char(CommandTailByte(i)));
  Append(command, ' ');

  ArgText current;
  Clear(current);
  SplitState state = Between;
  for (uint16_t i = 0; i < command.length; i++) {
    char c = command.chars[i];
    // clang-format off
    switch (state) {
      case Between:
        if (c == ' ') break;
        if (c == '"') { state = Quoted; break; }
        if (c == '-') Assign(current, "/"); else Append(current, c);
        state = Unquoted;
        break;
      case Unquoted:
        if (c == ' ') { StoreArgument(current); state = Between; }
        else Append(current, c);
        break;
      case Quoted:
        if (c == '"') state = AfterQuote; else Append(current, c);
        break;
      case AfterQuote:
        if (c == '"') { Append(current, '"'); state = Quoted; }
        else if (c == ' ') { StoreArgument(current); state = Between; }
        else { Append(current, c); state = Unquoted; }
        break;
    }
    // clang-format on
  }
}

void ParseCommandLine() {
  if (ThisRun.argumentCount != ArgumentsNotParsed) return;
  ParseProgramPath();
  ThisRun.argumentCount = 0;
  SplitCommandTail();
}

}  // namespace

int16_t ArgCount() {
  ParseCommandLine();
  return ThisRun.argumentCount;
}

ArgText ArgStr(int16_t n) {
  ParseCommandLine();
  ArgText t;
  Clear(t);
  if (n < 0 || n > ThisRun.argumentCount) return t;
  const char* block = Entries[n];
  Append(t, block + 1, uint8_t(block[0]));
  return t;
}

ArgText UpperCase(const ArgText& s) {
  ArgText t = s;
  for (uint16_t i = 0; i < t.length; i++)
    if (t.chars[i] >= 'a' && t.chars[i] <= 'z') t.chars[i] = char(t.chars[i] - 32);
  return t;
}
