/*
 * Sends screen text through WriteText, adding line ends as CR LF.
 */
#include "console/screen.h"
#include "platform/platform.h"

void WriteChars(const char* text, uint16_t length) { WriteText(text, length); }

void WriteChar(char c) { WriteText(&c, 1); }

void WriteLineEnd() { WriteText("\r\n", 2); }

void WritePrompt(const char* text) {
  // The bound is tested first, so text[80] is never read.
  uint16_t n = 0;
  while (n < 80 && text[n] != 0) n++;
  WriteText(text, n);
}

void WriteLine(const char* text) {
  WritePrompt(text);
  WriteLineEnd();
}
