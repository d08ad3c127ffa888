// Keyboard input: one code per key, and the small line editor.
#ifndef TAVIK_KEYBOARD_H
#define TAVIK_KEYBOARD_H

#include "base/text.h"

// An ordinary key gives its code; an extended key its scan code + 128.
uint8_t ReadKeyCode();

// Reads a line into work, within a room of maximum positions: a character
// takes one, a double quote quoteRoom (at least one).  Enter ends it, Esc
// gives a text of one ESC, and the character that fills the room ends it
// at once; a quote that no longer fits is not taken.
typedef Text<80> LineText;
LineText ReadLine(LineText& work, int16_t maximum, int16_t quoteRoom = 1);

bool IsYes(uint8_t code);

#endif
