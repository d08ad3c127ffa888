// The host terminal's keyboard: raw mode while keys are read, what the
// terminal sends turned into the PC's keys (an extended key as NUL, then
// its scan code), Ctrl-C as the break, and the terminal given back on
// every way out, the signals that end the program included.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include "platform/host/host.h"
#include "platform/host/keydecode.h"
#include "platform/platform.h"

namespace {

// How long the bytes of one key may take to come in after an Esc: beyond
// it an Esc is the Esc key itself.
const int EscapeWaitMs = 100;

int KeyFd = 0;  // the terminal, or standard input
KeyTerminal Terminal = XtermKeys;
struct termios Saved;  // the terminal as it was
struct termios Raw;
volatile sig_atomic_t RawMode;

uint8_t Input[64];  // bytes read and not yet decoded
size_t InputUsed;
bool InputEnded;
int HeldScan = -1;  // an extended key's scan code, read next

void EnterRawMode() {
  if (RawMode) return;
  if (tcgetattr(KeyFd, &Saved) != 0) return;  // not a terminal
  Raw = Saved;
  Raw.c_iflag &= ~tcflag_t(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK | INPCK);
  Raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG | IEXTEN);  // Ctrl-C comes as a byte
  Raw.c_cc[VMIN] = 1;
  Raw.c_cc[VTIME] = 0;
  RawMode = 1;  // before the change, so that a signal meanwhile undoes it
  if (tcsetattr(KeyFd, TCSANOW, &Raw) != 0) RawMode = 0;
}

// Async-signal-safe: the signal handlers call it too.  Key bytes not yet
// read are dropped, so that no half of a key reaches the shell.
void GiveTerminalBack() {
  if (!RawMode) return;
  tcsetattr(KeyFd, TCSAFLUSH, &Saved);
  RawMode = 0;
}

// ---- Signals.

// A signal that ends the program (from outside, or a crash): the terminal
// is given back and the temporary file of a save removed, then the signal
// takes its default course, so that whoever waits sees how it ended.
void OnEndingSignal(int sig) {
  GiveTerminalBack();
  HostRemoveTemporary();
  raise(sig);  // the handler was reset on entry and the signal not blocked
}

// Stopped from outside: the terminal goes back while stopped, raw again
// after the continue.
void OnStopSignal(int) {
  int saved = errno;
  bool wasRaw = RawMode;
  GiveTerminalBack();
  raise(SIGSTOP);
  if (wasRaw && tcsetattr(KeyFd, TCSANOW, &Raw) == 0) RawMode = 1;
  errno = saved;
}

void Catch(int sig, void (*handler)(int), int flags) {
  struct sigaction old;
  if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;  // nohup and kin
  struct sigaction sa = {};
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

void CatchSignals() {
  static const int Ending[] = {SIGINT, SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGBUS,
                               SIGFPE, SIGILL,  SIGABRT, SIGTRAP, SIGSYS};
  for (int sig : Ending) Catch(sig, OnEndingSignal, int(SA_RESETHAND | SA_NODEFER));
  Catch(SIGTSTP, OnStopSignal, SA_RESTART);
}

// ---- Reading and decoding.

// Waits up to ms (-1: as long as it takes) for more bytes; false when none
// came in that time or the input has ended.
bool ReadMore(int ms) {
  if (InputEnded || InputUsed == sizeof Input) return false;
  struct pollfd p = {KeyFd, POLLIN, 0};
  int ready;
  do ready = poll(&p, 1, ms);
  while (ready < 0 && errno == EINTR);
  if (ready == 0) return false;
  ssize_t n;
  do n = read(KeyFd, Input + InputUsed, sizeof Input - InputUsed);
  while (n < 0 && errno == EINTR);
  if (n <= 0) {  // the terminal hung up, or standard input is at its end
    InputEnded = true;
    return false;
  }
  InputUsed += size_t(n);
  return true;
}

void Consume(size_t n) {
  for (size_t i = n; i < InputUsed; i++) Input[i - n] = Input[i];
  InputUsed -= n;
}

// The next key as the decoder gives it, waiting for it; at the end of the
// input the program ends as a break would, so that nothing waits for ever.
DecodedKey NextKey() {
  if (InputUsed == 0 && !ReadMore(-1)) ProgramEnd(255);
  DecodedKey k = DecodeKey(Input, InputUsed, Terminal, InputEnded);
  while (k.length == 0) {
    bool more = ReadMore(EscapeWaitMs);
    k = DecodeKey(Input, InputUsed, Terminal, !more);
  }
  Consume(k.length);
  return k;
}

// The terminal's interrupt key is the break of the PC's Ctrl-Break.
[[noreturn]] void Break() {
  WriteText("^C\r\n", 4);
  ProgramEnd(255);
}

}  // namespace

void HostKeyboardStart(int terminalFd) {
  KeyFd = terminalFd >= 0 ? terminalFd : 0;
  Terminal = KeyTerminalOfType(getenv("TERM"));
  CatchSignals();
}

void HostKeyboardStop() { GiveTerminalBack(); }

uint8_t ReadKey() {
  if (HeldScan >= 0) {
    HostFlushScreen();
    uint8_t scan = uint8_t(HeldScan);
    HeldScan = -1;
    return scan;
  }
  EnterRawMode();  // before the prompt shows, so that no key typed after it is echoed
  HostFlushScreen();
  for (;;) {
    DecodedKey k = NextKey();
    if (k.code == 3) Break();
    if (k.code != 0) return k.code;
    if (k.scan != 0) {
      HeldScan = k.scan;
      return 0;
    }
  }
}

bool KeyPending() {
  if (HeldScan >= 0 || InputUsed > 0) return true;
  if (InputEnded) return false;
  struct pollfd p = {KeyFd, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}
