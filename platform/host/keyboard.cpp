// The host terminal's keyboard: raw mode while keys are read, what the
// terminal sends turned into the PC's keys (scan code and character, as
// the BIOS gives them), Ctrl-C as the break, and the terminal given back on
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
#include "platform/stop.h"

namespace {

// How long the bytes of one key may take to come in after an Esc: beyond
// it an Esc is the Esc key itself.
const int EscapeWaitMs = 100;

// The terminal's modes, and the bytes it sent that are not yet keys.
struct HostKeyboard {
  int fd = 0;  // the terminal, or standard input
  KeyTerminal terminal = XtermKeys;
  struct termios saved = {};  // the terminal as it was
  struct termios raw = {};
  volatile sig_atomic_t rawMode = 0;

  uint8_t input[64] = {};  // bytes read and not yet decoded
  size_t inputUsed = 0;
  bool inputEnded = false;
};

HostKeyboard Keyboard;

void EnterRawMode() {
  if (Keyboard.rawMode) return;
  if (tcgetattr(Keyboard.fd, &Keyboard.saved) != 0) return;  // not a terminal
  Keyboard.raw = Keyboard.saved;
  Keyboard.raw.c_iflag &= ~tcflag_t(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK | INPCK);
  Keyboard.raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG | IEXTEN);  // Ctrl-C comes as a byte
  Keyboard.raw.c_cc[VMIN] = 1;
  Keyboard.raw.c_cc[VTIME] = 0;
  Keyboard.rawMode = 1;  // before the change, so that a signal meanwhile undoes it
  if (tcsetattr(Keyboard.fd, TCSANOW, &Keyboard.raw) != 0) Keyboard.rawMode = 0;
}

// Async-signal-safe: the signal handlers call it too.  Key bytes not yet
// read are dropped, so that no half of a key reaches the shell.
void GiveTerminalBack() {
  if (!Keyboard.rawMode) return;
  tcsetattr(Keyboard.fd, TCSAFLUSH, &Keyboard.saved);
  Keyboard.rawMode = 0;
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
  bool wasRaw = Keyboard.rawMode;
  GiveTerminalBack();
  raise(SIGSTOP);
  if (wasRaw && tcsetattr(Keyboard.fd, TCSANOW, &Keyboard.raw) == 0) Keyboard.rawMode = 1;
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
  if (Keyboard.inputEnded || Keyboard.inputUsed == sizeof Keyboard.input) return false;
  struct pollfd p = {Keyboard.fd, POLLIN, 0};
  int ready;
  do ready = poll(&p, 1, ms);
  while (ready < 0 && errno == EINTR);
  if (ready == 0) return false;
  ssize_t n;
  do n = read(Keyboard.fd, Keyboard.input + Keyboard.inputUsed, sizeof Keyboard.input - Keyboard.inputUsed);
  while (n < 0 && errno == EINTR);
  if (n <= 0) {  // the terminal hung up, or standard input is at its end
    Keyboard.inputEnded = true;
    return false;
  }
  Keyboard.inputUsed += size_t(n);
  return true;
}

void Consume(size_t n) {
  for (size_t i = n; i < Keyboard.inputUsed; i++) Keyboard.input[i - n] = Keyboard.input[i];
  Keyboard.inputUsed -= n;
}

// The next key as the decoder gives it, waiting for it; at the end of the
// input the program ends as a break would, so that nothing waits for ever.
DecodedKey NextKey() {
  if (Keyboard.inputUsed == 0 && !ReadMore(-1)) ProgramEnd(BreakStatus);
  DecodedKey k = DecodeKey(Keyboard.input, Keyboard.inputUsed, Keyboard.terminal, Keyboard.inputEnded);
  while (k.length == 0) {
    bool more = ReadMore(EscapeWaitMs);
    k = DecodeKey(Keyboard.input, Keyboard.inputUsed, Keyboard.terminal, !more);
  }
  Consume(k.length);
  return k;
}

}  // namespace

void HostKeyboardStart(int terminalFd) {
  Keyboard.fd = terminalFd >= 0 ? terminalFd : 0;
  Keyboard.terminal = KeyTerminalOfType(getenv("TERM"));
  CatchSignals();
}

void HostKeyboardStop() { GiveTerminalBack(); }

// The next key as the BIOS would give it; the terminal's interrupt key is
// the break of the PC's Ctrl-Break.
uint16_t ReadRawKey() {
  EnterRawMode();  // before the prompt shows, so that no key typed after it is echoed
  HostFlushScreen();
  for (;;) {
    DecodedKey k = NextKey();
    if (k.code == 3) EndOnBreak();
    if (k.code != 0) return k.code;
    if (k.scan != 0) return uint16_t(k.scan << 8);
  }
}

bool RawKeyWaiting() {
  if (Keyboard.inputUsed > 0) return true;
  if (Keyboard.inputEnded) return false;
  struct pollfd p = {Keyboard.fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}
