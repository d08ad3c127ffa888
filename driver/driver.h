// Programming the extended ANSI console driver through DOS standard output.
#ifndef TAVIK_DRIVER_H
#define TAVIK_DRIVER_H

void SendKeyTable();
void ResetKeys();
void LoadKeys();

#endif
