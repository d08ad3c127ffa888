// How the program stops, once for every backend: the break, the run-time
// error, and the program's entry.  The core defines these and the backends
// call them; platform.h holds what goes the other way, the services a
// backend gives.
#ifndef TAVIK_PLATFORM_STOP_H
#define TAVIK_PLATFORM_STOP_H

#include <stdint.h>

// What a break does: "^C" and a line end on the screen, then the end of
// the program with BreakStatus.  A backend calls it at the next key read or
// screen write after the break.
const uint8_t BreakStatus = 255;
[[noreturn]] void EndOnBreak();

// The run-time error stop: "Runtime error NNN at SSSS:OOOO." and CR LF on
// standard output, and on the screen too where standard output is not the
// console and the screen names no run-time error itself (DOS), then the
// end of the program with the error number as exit status.  The location
// is where RunError, or the StopOnError that found the error, was called:
// right after the failing call, or after the steps of a save, whose file
// calls share one place.
[[noreturn]] void RunError(uint8_t code);
void StopOnError(uint16_t error);  // the stop for an error code other than 0

// The program itself, called by the backend's entry; it begins with
// PlatformStart and ends through ProgramEnd.
void TavikMain();

#endif
