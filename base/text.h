// Texts: byte strings with a fixed capacity that is part of their type.
// Storing a longer text keeps only its first characters.  One byte more
// than the capacity is kept so that a file name can be handed on NUL-ended.
#ifndef TAVIK_BASE_TEXT_H
#define TAVIK_BASE_TEXT_H

#include <stdint.h>

template <uint16_t Capacity>
struct Text {
  uint16_t length;
  char chars[Capacity + 1];
};

template <uint16_t C>
inline void Clear(Text<C>& t) {
  t.length = 0;
}

template <uint16_t C>
inline void Append(Text<C>& t, char c) {
  if (t.length < C) t.chars[t.length++] = c;
}

template <uint16_t C>
inline void Append(Text<C>& t, const char* s, uint16_t n) {
  for (uint16_t i = 0; i < n; i++) Append(t, s[i]);
}

template <uint16_t C>
inline void Append(Text<C>& t, const char* s) {
  while (*s) Append(t, *s++);
}

template <uint16_t C, uint16_t D>
inline void Append(Text<C>& t, const Text<D>& s) {
  Append(t, s.chars, s.length);
}

template <uint16_t C>
inline void Assign(Text<C>& t, const char* s) {
  t.length = 0;
  Append(t, s);
}

template <uint16_t C, uint16_t D>
inline void Assign(Text<C>& t, const Text<D>& s) {
  t.length = 0;
  Append(t, s);
}

// Whole-text comparison with a NUL-ended literal.
template <uint16_t C>
inline bool Equals(const Text<C>& t, const char* s) {
  uint16_t i = 0;
  for (; i < t.length; i++)
    if (s[i] == 0 || s[i] != t.chars[i]) return false;
  return s[i] == 0;
}

template <uint16_t C>
inline bool Contains(const Text<C>& t, char c) {
  for (uint16_t i = 0; i < t.length; i++)
    if (t.chars[i] == c) return true;
  return false;
}

// The text NUL-ended, for the file services.
template <uint16_t C>
inline const char* NulEnded(Text<C>& t) {
  t.chars[t.length] = 0;
  return t.chars;
}

// Appends n in decimal, no leading blank or zero.
template <uint16_t C>
inline void AppendNumber(Text<C>& t, uint16_t n) {
  char digits[5];
  uint8_t count = 0;
  do {
    digits[count++] = char('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (count != 0) Append(t, digits[--count]);
}

#endif
