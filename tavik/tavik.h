// Start-up's own pieces: the dispatch of the option letter, the split of
// the program's path, and the help screen with its usage line, which the
// banner and the report of an unknown option show too.
#ifndef TAVIK_TAVIK_H
#define TAVIK_TAVIK_H

#include "base/text.h"

void DispatchOption(const Text<255>& option);
void SplitProgramPath(const Text<255>& path);
void ShowHelp();
extern const char UsageLine[];

#endif
