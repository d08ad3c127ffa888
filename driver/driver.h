// Programming the extended ANSI console driver through DOS standard output.
#ifndef TAVIK_DRIVER_H
#define TAVIK_DRIVER_H

// Answers whether the definitions went where they are taken up: not where
// standard output is a terminal, to which nothing is sent, nor to a console
// where no driver takes them.  The commands then write the line of
// WriteKeysNotSet in place of their closing message, quiet or not.
bool SendKeyTable();
void WriteKeysNotSet();
void ResetKeys();
void LoadKeys();

#endif
