// Start-up and option dispatch: the program's one decision point.
#include "args/args.h"
#include "base/state.h"
#include "commands/commands.h"
#include "console/screen.h"
#include "driver/driver.h"
#include "keys/configfile.h"
#include "keys/keytable.h"
#include "platform/platform.h"
#include "platform/stop.h"
#include "tavik/tavik.h"

namespace {

const char* const HelpLine = "       { tavik -? for HELP }";

// The whole argument must match, in either case: "/q" and "/Q" do, "/QX" does not.
bool IsQuietFlag(int16_t n) { return Equals(UpperCase(ArgStr(n)), "/Q"); }

void ShowBanner() {
  WriteLine("This program allows setting of all 40 DOS function keys");
  WriteLineEnd();
  WriteLine(UsageLine);
  WriteLine(HelpLine);
}

void ReportUnknownOption() {
  WritePrompt("tavik:  error:  unknown option: ");
  WriteName(ArgStr(1));
  WriteLineEnd();
  WriteLine(UsageLine);
  WriteLine(HelpLine);
}

bool IsSeparator(char c) { return c == '\\' || c == ':' || c == '/'; }

}  // namespace

// The directory up to its last separator, and the name up to its first ".".
void SplitProgramPath(const Text<255>& path) {
  // nameStart walks back to just after the last separator. "C:\UTIL\TAVIK.EXE" gives 8, so ProgDir
  // is "C:\UTIL\" with its backslash and ProgName is "TAVIK". Without a separator it reaches 0 and
  // ProgDir stays empty.
  uint16_t nameStart = path.length;
  while (nameStart > 0 && !IsSeparator(path.chars[nameStart - 1])) nameStart--;
  Clear(ProgDir);
  Append(ProgDir, path.chars, nameStart);
  Clear(ProgName);
  for (uint16_t i = nameStart; i < path.length && path.chars[i] != '.'; i++) Append(ProgName, path.chars[i]);
}

void DispatchOption(const Text<255>& option) {
  Text<80> copy;
  Assign(copy, option);
  BuildDefaultTable();
  TableChanged = false;
  if (copy.length < 2) return;
  // Expects the option already upper-cased, as TavikMain passes it. The character before the
  // letter is not examined.
  char letter = copy.chars[1];
  // Assumed true and taken back only by the last else, so each command need not set it.
  OptionRecognized = true;
  if (letter == '?') ShowHelp();
  else if (letter == 'I') InitializeFile();
  else if (letter == 'L') LoadKeys();
  else if (letter == 'D') DisplayKeys();
  else if (letter == 'R') ResetKeys();
  else if (letter == 'C') ConfigureKeys();
  else OptionRecognized = false;
}

void TavikMain() {
  PlatformStart();
  ResetState();
  uint8_t ansiAnswer = AnsiInstallCheck();
  uint8_t mode = VideoMode();
  // TAVIKDRV takes the definitions before the standard driver sees them.
  if (ansiAnswer == 0xFF && !TavikdrvInstalled()) {
    WriteLine("tavik:  error: unsupported ANSI driver");
    WriteLine("Load TAVIKDRV first: TAVIK then sets the keys beside this driver.");
    ProgramEnd(0);
  }
  if (mode <= 3) SetSnowAvoidance(true);
  // Settled before the dispatch, so that the command already runs with the right Verbose.
  if (ArgCount() > 1 && (IsQuietFlag(2) || IsQuietFlag(3))) Verbose = false;
  if (ArgCount() == 0) {
    ShowBanner();
    ProgramEnd(0);
  }
  SplitProgramPath(ArgStr(0));
  DispatchOption(UpperCase(ArgStr(1)));
  // An unknown option is reported, yet the exit status is still 0.
  if (!OptionRecognized) ReportUnknownOption();
  ProgramEnd(0);
}
