// What the host backend's files share: the screen, the command line, the
// files, the terminal's keyboard and the PC code page, each in a file of
// its own, joined by the entry.
#ifndef TAVIK_HOST_H
#define TAVIK_HOST_H

#include <stddef.h>
#include <stdint.h>

// The screen on the controlling terminal, or on standard error when there
// is none; answers the terminal's fd, -1 for none.
int HostScreenStart();
void HostFlushScreen();  // before a wait for a key, and at the end
void HostEndLine();      // a line end, unless the cursor is at a line's start
void HostWriteNotice(const char* name, const char* reason);
int HostStandardOutputError();          // errno of standard output's first short write, 0 for none
void HostListAlwaysOnStandardOutput();  // --help: a listing goes there even to a terminal
bool HostListingLost();                 // standard output did not take a listing

// The configuration file as the core last named it, and whether the last
// write to it came short (a full disk), for the notice of a run-time error.
const char* HostFileName();
bool HostFileWriteCameShort();

// The command tail and the environment block, built from main's arguments;
// a command line too long for DOS ends the program with status 1.
void HostBuildCommandLine(int argc, char** argv);

// The keyboard on the terminal fd, or on standard input when fd is -1
// (no terminal); raw only while keys are read.  Also sets up the signals
// that end the program, so that the terminal is given back on them.
void HostKeyboardStart(int terminalFd);
void HostKeyboardStop();  // gives the terminal back as it was

// Standard input, output and error kept open, so that no file takes their
// numbers.
void HostKeepStandardDescriptors();
// Removes a save's temporary file still pending; safe in a signal handler.
void HostRemoveTemporary();

// A byte of code page 437 as UTF-8 (1 to 3 bytes); answers the count.
size_t Cp437ToUtf8(uint8_t c, char* out);
// The code page 437 byte of a Unicode character, 0 when it has none.
uint8_t Cp437FromUnicode(uint32_t u);

#endif
