// Programming the extended ANSI console driver through DOS standard output.
#ifndef TAVIK_DRIVER_H
#define TAVIK_DRIVER_H

// Nothing is sent where standard output is a terminal; the commands then
// write the line of WriteKeysNotSet in place of their closing message.
void SendKeyTable();
void WriteKeysNotSet();
void ResetKeys();
void LoadKeys();

#endif
