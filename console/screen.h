// Dialogue text on the screen: lines, prompts and line ends.
#ifndef TAVIK_SCREEN_H
#define TAVIK_SCREEN_H

#include "base/text.h"
#include "platform/platform.h"

void WriteLineEnd();                                 // CR LF
void WritePrompt(const char* text);                  // cut to 80 characters
void WriteLine(const char* text);                    // cut to 80, then CR LF
void WriteChars(const char* text, uint16_t length);  // as it stands, uncut
void WriteChar(char c);

template <uint16_t C>
inline void WriteChars(const Text<C>& t) {
  WriteChars(t.chars, t.length);
}

// A file name or an argument, as the system spells it (UTF-8 on Linux).
template <uint16_t C>
inline void WriteName(const Text<C>& t) {
  WriteName(t.chars, t.length);
}

// A line that ends in a name: the name is never cut, so the user sees the
// whole file name that the program works on.
template <uint16_t C>
inline void WriteLine(const char* head, const Text<C>& name) {
  WritePrompt(head);
  WriteName(name);
  WriteLineEnd();
}

#endif
