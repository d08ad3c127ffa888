// The fuzz targets' one assertion: a broken property stops the run at
// once, where libFuzzer keeps the input that broke it.
#ifndef TAVIK_TESTS_FUZZ_CHECK_H
#define TAVIK_TESTS_FUZZ_CHECK_H

inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}

#endif
