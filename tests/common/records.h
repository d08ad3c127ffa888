// The configuration record as the tests build it, byte by byte as the file
// holds it: 40 slots of 80 bytes, a length byte and the slot's text, in
// the order F1-F10, Shift, Ctrl and Alt F1-F10.  And the sequences the
// console driver gets for a record.  One builder for every C++ test;
// tests/golden/default.cfg is its default record, proven by the tests.
#ifndef TAVIK_TESTS_COMMON_RECORDS_H
#define TAVIK_TESTS_COMMON_RECORDS_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

namespace records {

typedef std::vector<uint8_t> Record;

// The scan code of key 1 to 40: F1-F10 are 59-68, the others 84-113.
inline int ScanOf(int key) { return key <= 10 ? key + 58 : key + 73; }

// A slot's text that gives the key back its own code.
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

// A slot's text that types the command and Enter, with the command as it
// stands in the slot: pass Coded(command) for what the editor stores.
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

typedef std::initializer_list<std::pair<int, std::string>> Commands;

// The record with these keys' commands in their slots.
inline Record WithCommands(Record r, Commands commands) {
  for (const auto& c : commands) Put(r, c.first, CommandText(c.first, c.second));
  return r;
}

inline Record RecordWith(Commands commands) { return WithCommands(DefaultRecord(), commands); }

// The record's bytes as a string, as a file or a pipe gives them.
inline std::string AsString(const Record& r) { return std::string(r.begin(), r.end()); }

// What the program sends for the first `slots` slots of a record: ESC and
// each slot's text; a slot holding the one byte 0 has no definition and is
// left out.
inline std::string SequencesOf(const Record& r, int slots = 40) {
  std::string out;
  for (int k = 0; k < slots; k++) {
    uint8_t n = r[size_t(k) * 80];
    if (n == 1 && r[size_t(k) * 80 + 1] == 0) continue;
    out += '\x1b';
    out.append(reinterpret_cast<const char*>(&r[size_t(k) * 80 + 1]), n > 79 ? 79 : n);
  }
  return out;
}

}  // namespace records

#endif
