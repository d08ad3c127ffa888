// Small builders for the tests: configuration records laid out byte by
// byte as the file holds them, and the sequences the driver should get.
#ifndef TAVIK_TESTS_FIXTURES_H
#define TAVIK_TESTS_FIXTURES_H

#include <stdint.h>

#include <string>
#include <vector>

#include "platform/sim/sim.h"

namespace fixtures {

typedef std::vector<uint8_t> Record;

inline int ScanOf(int key) { return key <= 10 ? key + 58 : key + 73; }

inline std::string DefaultText(int key) {
  std::string s = std::to_string(ScanOf(key));
  return "[0;" + s + ";0;" + s + ";p";
}

// A command as the editor stores it: each double quote written as its code
// between two strings.
inline std::string Coded(const std::string& command) {
  std::string s;
  for (char c : command) s += c == '"' ? std::string("\";34;\"") : std::string(1, c);
  return s;
}

// A command definition with the command as it stands in the slot: pass
// Coded(command) for what the editor stores.
inline std::string CommandText(int key, const std::string& command) {
  return "[0;" + std::to_string(ScanOf(key)) + ";\"" + command + "\";13p";
}

// Stores a text into slot `key` (1 to 40) as the program does: the length
// byte and the characters, the rest of the slot left as it was.
inline void Put(Record& r, int key, const std::string& text) {
  size_t at = size_t(key - 1) * 80;
  r[at] = uint8_t(text.size());
  for (size_t i = 0; i < text.size() && i < 79; i++) r[at + 1 + i] = uint8_t(text[i]);
}

inline Record DefaultRecord() {
  Record r(3200, 0);
  for (int k = 1; k <= 40; k++) Put(r, k, DefaultText(k));
  return r;
}

inline Record RecordWith(std::initializer_list<std::pair<int, std::string>> commands) {
  Record r = DefaultRecord();
  for (const auto& c : commands) Put(r, c.first, CommandText(c.first, c.second));
  return r;
}

// What SendKeyTable writes for a record: ESC and each slot's text.
inline std::string SequencesOf(const Record& r) {
  std::string out;
  for (int k = 0; k < 40; k++) {
    uint8_t n = r[size_t(k) * 80];
    if (n == 1 && r[size_t(k) * 80 + 1] == 0) continue;
    out += '\x1b';
    out.append(reinterpret_cast<const char*>(&r[size_t(k) * 80 + 1]), n > 79 ? 79 : n);
  }
  return out;
}

// Key scripts: characters typed one script entry per byte, joined by +.
typedef std::vector<int> Keys;

inline Keys Typed(const std::string& s) {
  Keys keys;
  for (char c : s) keys.push_back(uint8_t(c));
  return keys;
}

inline Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The screen's rows 1 to n, as one "\n"-joined text.
inline std::string Rows(int first, int last) {
  std::string s;
  for (int r = first; r <= last; r++) s += sim::ScreenRow(r) + "\n";
  return s;
}

// The screen's text with every row that ran to the right edge joined to the
// row it wrapped onto, so that a long line reads as the one line it is.
inline std::string Unwrapped() {
  std::string s;
  for (int r = 1; r <= sim::Rows; r++) {
    std::string row = sim::ScreenRow(r);
    s += row;
    if (row.size() < size_t(sim::Columns)) s += "\n";
  }
  while (s.size() >= 2 && s.compare(s.size() - 2, 2, "\n\n") == 0) s.pop_back();
  return s;
}

}  // namespace fixtures

#endif
