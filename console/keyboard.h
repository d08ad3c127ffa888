// Keyboard input: one code per key, and the small line editor.
#ifndef TAVIK_KEYBOARD_H
#define TAVIK_KEYBOARD_H

#include "base/text.h"

// An ordinary key gives its code; an extended key its scan code + 128.
uint8_t ReadKeyCode();

// Reads at most maximum characters into work: Enter ends it, Esc gives a
// text of one ESC, and the maximum-th character ends it at once.
typedef Text<80> LineText;
LineText ReadLine(LineText& work, int16_t maximum);

bool IsYes(uint8_t code);

#endif
