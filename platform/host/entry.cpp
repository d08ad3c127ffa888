// The host program's entry and exit: the process set up for the core, the
// PC's fixed answers, and the end of the program on every way out.
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "platform/host/host.h"
#include "platform/platform.h"
#include "platform/stop.h"

extern "C" char __executable_start;

void PlatformStart() {
  HostKeepStandardDescriptors();
  signal(SIGPIPE, SIG_IGN);
  HostKeyboardStart(HostScreenStart());
}

uint8_t AnsiInstallCheck() { return 0; }
bool TavikdrvInstalled() { return false; }
bool StandardOutputIsConsole() { return false; }
bool ScreenNamesRunErrors() { return true; }  // NoteRunError below
uint8_t VideoMode() { return 3; }

namespace {

const char* ReasonOfError(uint8_t code) {
  // clang-format off
  switch (code) {
    case 2: return "file not found";
    case 3: return "path not found";
    case 4: return "too many open files";
    case 5: return "permission denied";
    case 100: return "not a key file (shorter than 3200 bytes)";
    case 101: return "disk full";
    case 203: return "out of memory";
    default: return nullptr;
  }
  // clang-format on
}

const char* ReasonOfOutputError(int e) {
  // clang-format off
  switch (e) {
    case ENOSPC: case EDQUOT: case EFBIG: return "disk full";
    case EPIPE: return "no reader";
    case EBADF: return "closed";
    default: return "not written";
  }
  // clang-format on
}

// Beside the report on standard output, which a redirect hides, one plain
// line on the terminal names the file and the reason in words.
void NoteRunError(uint8_t code) {
  bool output = code == 101 && HostStandardOutputError() != 0 && !HostFileWriteCameShort();
  if (output) {
    char reason[64];
    snprintf(reason, sizeof reason, "%s, %s", ReasonOfOutputError(HostStandardOutputError()),
             HostListingLost() ? "the listing is lost" : "the key definitions are lost");
    return HostWriteNotice("standard output", reason);
  }
  char other[32];
  const char* reason = ReasonOfError(code);
  if (reason == nullptr) {
    snprintf(other, sizeof other, "run-time error %u", unsigned(code));
    reason = other;
  }
  HostWriteNotice(HostFileName(), reason);
}

}  // namespace

// Every status but 0 and a break's comes from a run-time error.
void ProgramEnd(uint8_t status) {
  if (status != 0 && status != BreakStatus) NoteRunError(status);
  HostEndLine();
  HostFlushScreen();
  HostKeyboardStop();
  HostRemoveTemporary();
  _exit(status);
}

// The offset from the start of the program's image, in two words.
uint32_t CodeLocation(const void* address) {
  return uint32_t(reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(&__executable_start));
}

// The two words Linux users expect, taken before the DOS command line is
// built: --help is the help option, written to standard output whatever
// that is, and --version a line with the version.
int main(int argc, char** argv) {
  static char help[] = "-?";
  if (argc > 1 && strcmp(argv[1], "--help") == 0) {
    argv[1] = help;
    HostListAlwaysOnStandardOutput();
  }
  if (argc > 1 && strcmp(argv[1], "--version") == 0) {
    static const char version[] = "tavik " TAVIK_VERSION "\n";
    return write(1, version, sizeof version - 1) == ssize_t(sizeof version - 1) ? 0 : 1;
  }
  HostBuildCommandLine(argc, argv);
  TavikMain();
  return 0;
}
