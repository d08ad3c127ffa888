// Small helpers for the tests on the simulated PC: key scripts and the
// screen's rows; the records come from tests/common/records.h.
#ifndef TAVIK_TESTS_FIXTURES_H
#define TAVIK_TESTS_FIXTURES_H

#include <stdint.h>

#include <string>
#include <vector>

#include "platform/sim/sim.h"
#include "tests/common/records.h"

namespace fixtures {

// Key scripts: characters typed one script entry per byte, joined by +.
// A type of this namespace, so that + is found beside it wherever a test
// joins two scripts.
struct Keys : std::vector<int> {
  using std::vector<int>::vector;
};

inline Keys Typed(const std::string& s) {
  Keys keys;
  for (char c : s) keys.push_back(uint8_t(c));
  return keys;
}

inline Keys operator+(Keys a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The script entry of key k (1 to 40).
inline int KeyOf(int k) {
  if (k <= 10) return sim::F(k);
  if (k <= 20) return sim::ShiftF(k - 10);
  if (k <= 30) return sim::CtrlF(k - 20);
  return sim::AltF(k - 30);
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
