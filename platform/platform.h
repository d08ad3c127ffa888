// The DOS and PC services that the program stands on, as free functions.
// One backend is linked in: platform/dos (the real PC), platform/host
// (a POSIX terminal and files) or platform/sim (the simulated PC of the tests).
// What the core gives the backends in turn, how the program stops, is
// platform/stop.h.
#ifndef TAVIK_PLATFORM_H
#define TAVIK_PLATFORM_H

#include <stdint.h>

// Set-up at start: screen output and keyboard.  On the PC, modes other than
// 0-3 and 7 become mode 3, and snow avoidance starts on only in modes 0-3
// without an EGA/VGA BIOS.
void PlatformStart();

// The screen.  Text goes at the cursor, in the start-up colours, at once.
// CR: column 1; LF: next row; BS: one left, not past column 1; BEL: beep.
// Wraps at the right edge and scrolls at the bottom.
void WriteText(const char* text, uint16_t length);
// A name as the system gave it (an argument, a path made of one): on
// Linux its UTF-8 is shown as such, any other byte as WriteText shows it,
// control bytes as the code page's glyphs.  On DOS, WriteText itself.
#ifdef TAVIK_DOS
inline void WriteName(const char* text, uint16_t length) { WriteText(text, length); }
#else
void WriteName(const char* text, uint16_t length);
#endif
void ClearScreen();                            // blanks; cursor to the top left
uint8_t CursorColumn();                        // from 1
uint8_t CursorRow();                           // from 1
uint8_t ScreenColumns();                       // the screen's width
void MoveCursor(uint8_t column, uint8_t row);  // off the screen: ignored
void SetSnowAvoidance(bool on);                // wait for the retrace on writes

// The keyboard, as the BIOS gives it.  ReadRawKey waits for a key and
// answers its scan code in the high byte and its character in the low one;
// an extended key has the character 0.  RawKeyWaiting is true while a key
// waits.  A break pressed meanwhile is handed to EndOnBreak (stop.h).
uint16_t ReadRawKey();
bool RawKeyWaiting();

// DOS standard output, where the console driver reads its sequences.
// Answers how many bytes it took: fewer than length when a file it is
// redirected to fills the disk, or when nothing can take them at all.
uint16_t WriteStandardOutput(const char* text, uint16_t length);
// True where standard output is a terminal that would show the sequences
// instead of taking them up (Linux).  Never on DOS, whose console hands
// them to its driver: known when compiling, so that the DOS program
// carries no text it could never show.
#ifdef TAVIK_DOS
inline bool StandardOutputIsTerminal() { return false; }
#else
bool StandardOutputIsTerminal();
#endif

// A listing (the help screen, the keys of a file) as a Linux user reads
// it on from a pipe or a file: from BeginListing on, the screen text goes
// to standard output, as lines that end in LF alone, where that is no
// terminal (and wherever --help asked for it), until EndListing, which
// answers whether standard output took it all.  On DOS a listing stays
// on the screen, as the dialogue does.
#ifdef TAVIK_DOS
inline void BeginListing() {}
inline bool EndListing() { return true; }
#else
void BeginListing();
bool EndListing();
#endif

// True where DOS standard output is the console device itself, not a file
// or NUL: what it is given goes to the console driver, which takes a
// definition up or shows it as text.  Never on Linux.
bool StandardOutputIsConsole();

// True where the screen names a run-time error in words of its own as the
// program ends (Linux: the file and the reason, on the terminal), so that
// the report is not shown there as well.  Never on DOS.
#ifdef TAVIK_DOS
inline bool ScreenNamesRunErrors() { return false; }
#else
bool ScreenNamesRunErrors();
#endif

uint8_t AnsiInstallCheck();  // AL of INT 2Fh AX=1A00h
// INT 2Fh AX=D400h answers AL=FFh, BX=544Bh; with BX=1 it asks TAVIKDRV
// to hold its replacements until TAVIK ends, and ending gives them back.
bool TavikdrvInstalled();
uint8_t VideoMode();  // AL of INT 10h AH=0Fh

// The command tail (the bytes after the length byte at PSP:80h) and the
// environment block (strings, an empty one, the word 1, the program path).
uint8_t CommandTailLength();
uint8_t CommandTailByte(uint8_t index);
uint16_t EnvironmentSize();
uint8_t EnvironmentByte(uint16_t index);

// Memory for one 256-byte argument text; a null pointer once all
// ArgumentTexts are given (the program's path and 30 arguments).
const int ArgumentTexts = 31;
char* AllocateArgumentText();

// Files, by DOS handle.  Every call answers a DOS error code, 0 for success;
// 101 where the disk has no room (for a new file, or its bytes).  Names are
// NUL-ended.  FileCreateBeside makes a new, empty temporary file in the
// directory where the named file lives (through a link, where it points);
// FileReplace puts that file, once written and closed, in place of the
// named one, keeping the named file's permissions.  FileOpenInPlace drops
// such a temporary file and opens the named file itself to be written over
// from its start, never cut first, keeping its old bytes (2 where there is
// no such file); its close cuts it where the writes ended.  When the
// program ends, a temporary file still there is removed, and a file opened
// in place and not yet closed gets its old bytes and its old length back.
typedef int16_t FileHandle;
uint16_t FileOpen(const char* name, FileHandle* handle);    // read/write
uint16_t FileCreate(const char* name, FileHandle* handle);  // new or emptied
uint16_t FileCreateBeside(const char* name, FileHandle* handle);
uint16_t FileReplace(const char* name);
uint16_t FileOpenInPlace(const char* name, FileHandle* handle);
uint16_t FileRead(FileHandle handle, void* buffer, uint16_t count, uint16_t* done);
uint16_t FileWrite(FileHandle handle, const void* buffer, uint16_t count, uint16_t* done);
uint16_t FileSize(FileHandle handle, uint32_t* size);
uint16_t FileClose(FileHandle handle);

// A configuration file's record: what a save writes, and as much of the
// old file as FileOpenInPlace keeps.
const uint16_t RecordBytes = 3200;

// Ends the program with the exit status; open files are closed.
[[noreturn]] void ProgramEnd(uint8_t status);

// The location of a code address as the run-time error report names it:
// the segment in the high word, the offset in the low one.
uint32_t CodeLocation(const void* address);

#endif
