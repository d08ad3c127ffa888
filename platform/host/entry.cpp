// The host program's entry and exit: the process set up for the core, the
// PC's fixed answers, and the end of the program on every way out.
#include <signal.h>
#include <unistd.h>

#include "platform/host/host.h"
#include "platform/platform.h"

extern "C" char __executable_start;

void PlatformStart() {
  HostKeepStandardDescriptors();
  signal(SIGPIPE, SIG_IGN);
  HostKeyboardStart(HostScreenStart());
}

uint8_t AnsiInstallCheck() { return 0; }
uint8_t VideoMode() { return 3; }

void ProgramEnd(uint8_t status) {
  HostFlushScreen();
  HostKeyboardStop();
  HostRemoveTemporary();
  _exit(status);
}

// The offset from the start of the program's image, in two words.
uint32_t CodeLocation(const void* address) {
  return uint32_t(reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(&__executable_start));
}

int main(int argc, char** argv) {
  HostBuildCommandLine(argc, argv);
  TavikMain();
  return 0;
}
