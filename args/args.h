// The command line as the program sees it: argument 0 is the program's
// path, 1 and up the blank-separated words of the command tail.
#ifndef TAVIK_ARGS_H
#define TAVIK_ARGS_H

#include "base/text.h"

typedef Text<255> ArgText;

int16_t ArgCount();
ArgText ArgStr(int16_t n);
ArgText UpperCase(const ArgText& s);

#endif
