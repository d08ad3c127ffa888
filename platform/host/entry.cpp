// The host program's entry and exit: the process set up for the core, the
// PC's fixed answers, and the end of the program on every way out.
#include <signal.h>
#include <stdio.h>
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

void RunError(uint8_t code) {
  uintptr_t where =
      reinterpret_cast<uintptr_t>(__builtin_return_address(0)) - reinterpret_cast<uintptr_t>(&__executable_start);
  char report[40];
  int n = snprintf(report, sizeof report, "Runtime error %03u at %04X:%04X.\r\n", unsigned(code),
                   unsigned(where >> 16) & 0xFFFF, unsigned(where) & 0xFFFF);
  WriteStandardOutput(report, uint16_t(n));
  ProgramEnd(code);
}

int main(int argc, char** argv) {
  HostBuildCommandLine(argc, argv);
  TavikMain();
  return 0;
}
