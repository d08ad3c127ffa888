#include "console/screen.h"
#include "platform/platform.h"
#include "platform/stop.h"
#include "tavik/tavik.h"

#ifdef __clang__
// Tested through __clang__ because clang also defines GCC's own macros, __VERSION__ among them.
#define TAVIK_COMPILER "clang++ " __clang_version__
#else
#define TAVIK_COMPILER "GNU C++ " __VERSION__
#endif

// A const at namespace scope is private to its file by default; the extern declaration in tavik.h,
// included above, is what lets main.cpp link to it.
const char UsageLine[] = "Usage:  tavik [ - or / ] [ irdcl? ] [ filename ] [q]";

namespace {

// The help screen, a row each; an empty row is a blank line.
const char* const HelpRows[] = {
    "",
    "This program allows the setting of all 40 DOS function keys.",
    "",
    UsageLine,
    "",
    "Where:    c - configure function keys",
    "          l - load function keys",
    "          r - reset function keys",
    "          d - display a saved file",
    "          i - initialize a file",
    "          ? - display this screen",
    "   filename - key configuration file",
    "              ( DEFAULT is TAVIK.CFG in TAVIK.EXE home directory)",
    "          q - quiet mode",
    "",
    "NOTE: An Extended ANSI driver must be installed",
    "      for this program to work properly.",
    "      I suggest TAVIKDRV, NANSI or FCONSOLE.",
    "",
    "  Author   -  the tavik developers",
    ("  Version  -  " TAVIK_VERSION),
    ("  Compiler -  " TAVIK_COMPILER),
    "  Purpose  -  Provides means for setting DOS function keys",
};

}  // namespace

void ShowHelp() {
  BeginListing();
  ClearScreen();
  for (const char* row : HelpRows) WriteLine(row);
  if (!EndListing()) RunError(101);
}
