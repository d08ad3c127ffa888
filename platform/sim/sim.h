// The simulated PC of the tests: what a test sets up before a run and
// reads back after it.  The program itself sees only platform.h.
#ifndef TAVIK_SIM_H
#define TAVIK_SIM_H

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

namespace sim {

const int Columns = 80;
const int Rows = 25;

// A key in the script: an ordinary code, or an extended key (NUL, then the
// scan code), or a press of Ctrl-Break.
const int BreakKey = 0x100;
int Extended(uint8_t scan);  // the script entry for an extended key
int F(int n);                // F1 to F10
int ShiftF(int n);
int CtrlF(int n);
int AltF(int n);

enum class Op { Open, Create, CreateBeside, Replace, InPlace, Read, Write, Size, Close, Any, Output };

// The n-th call (from 1) of op, counted from the start of the run, fails
// with a DOS error; a short read or write instead moves only some bytes.
// Any counts the file calls; Output, the writes to standard output, is
// counted on its own: its n-th write takes half its bytes when short,
// else none.
struct Fault {
  Op op;
  int nth;
  uint16_t error;
  bool shortTransfer;
};

struct SimFile {
  std::vector<uint8_t> bytes;
  bool readOnly = false;
};

struct Machine {
  // Set up before the run.
  std::vector<uint8_t> commandTail;
  std::vector<uint8_t> environment;
  uint8_t ansiAnswer = 0;
  bool standardOutputIsTerminal = false;  // as the Linux program may find it
  // Standard output as the console device, not a file.  Unless a driver
  // takes the definitions (TAVIKDRV, or one of another make that takes
  // every ESC [ ... p), the console shows what it is given at the cursor:
  // every byte, or, read half as DOSBox's own console does, without a
  // sequence's ESC [ and numbers, which end at a letter or a quote.
  bool standardOutputIsConsole = false;
  bool tavikdrv = false;  // also answers its installation check
  bool otherDriver = false;
  bool consoleHalfParses = false;
  uint8_t videoMode = 3;
  bool egaBios = true;
  std::vector<int> keys;
  std::vector<Fault> faults;
  std::map<std::string, SimFile> files;  // by upper-cased DOS name
  std::vector<std::string> directories;  // upper-cased, without the last "\"
  int maxOpenFiles = 15;
  // The bytes all files may hold together, -1 for no limit: a write that
  // would pass it moves only what still fits, as on a full disk.
  long diskCapacity = -1;

  // Read back after the run.
  char screen[Rows][Columns];
  int column = 1, row = 1;
  int beeps = 0;
  bool snowAvoidance = false;
  std::string standardOutput;
  int status = -1;  // exit status; -1 when the keys ran out
  bool keysRanOut = false;
  int faultsHit = 0;
  std::vector<std::string> log;  // file calls, in order
};

extern Machine pc;

// A fresh PC: blank screen, cursor at the top left, no keys, an empty
// command tail, the program at C:\UTIL\TAVIK.EXE, C:\UTIL present, no files.
void Reset();
void SetProgramPath(const std::string& path);
void SetCommandTail(const std::string& tail);  // as DOS passes it
void AddFile(const std::string& name, const std::vector<uint8_t>& bytes, bool readOnly = false);
bool HasFile(const std::string& name);
void FillDisk();  // the disk as full as its files make it: no byte more fits
std::vector<uint8_t> FileBytes(const std::string& name);

// Runs the program once with the machine as set up; answers the status.
int Run();
// Sets the command tail and runs: Run(" -l keys").
int Run(const std::string& tail);
// Runs one piece of the program, such as a single ReadLine, on the machine
// as set up, with a fresh key script position.  Answers true when it
// returned, false when the program ended inside it (pc.status says how).
bool Call(void (*body)());

std::string ScreenRow(int row);  // without trailing blanks
std::string ScreenText();        // the rows, "\n"-joined, trailing empty rows dropped

}  // namespace sim

#endif
