// Fuzz target: the terminal key decoder over any byte stream.  The keys it
// finds must not depend on how the bytes arrive: all at once, one at a
// time, or in chunks of any size, as a terminal or a paste may send them
// (the end of the input being the only pause).  Every answer stays within
// the bytes given, and once the input is finished every call takes at
// least one byte.  Input: one byte for the terminal kind and the chunk
// sizes, then the stream.
//
// One case is let through: a sequence that runs past the longest one a
// key sends is dropped with all its bytes there so far, so where it is cut
// (and whether its tail is typed) does depend on how the bytes came.
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "platform/host/keydecode.h"
#include "tests/fuzz/check.h"

namespace {

// As the keyboard holds them: at most this many bytes not yet decoded.
const size_t BufferSize = 64;
const size_t LongestSequence = 32;  // longer ones are nobody's key

struct Key {
  uint8_t length, code, scan;
  bool operator==(const Key& o) const { return length == o.length && code == o.code && scan == o.scan; }
};

// Decodes the stream as the keyboard does, taking in `chunk(i)` more bytes
// whenever the decoder asks for more.
template <typename Chunk>
std::vector<Key> Decode(const uint8_t* data, size_t size, KeyTerminal terminal, Chunk chunk) {
  std::vector<Key> keys;
  uint8_t buffer[BufferSize];
  size_t used = 0, next = 0, reads = 0;
  while (next < size || used > 0) {
    if (used == 0) {
      size_t n = chunk(reads++);
      for (size_t i = 0; i < n && next < size && used < BufferSize; i++) buffer[used++] = data[next++];
    }
    bool finished = next == size || used == BufferSize;
    DecodedKey k = DecodeKey(buffer, used, terminal, finished);
    Check(k.length <= used);
    Check(k.length > 0 || !finished);
    if (k.length == 0) {
      size_t n = chunk(reads++);
      if (n == 0) n = 1;
      for (size_t i = 0; i < n && next < size && used < BufferSize; i++) buffer[used++] = data[next++];
      continue;
    }
    Check(k.code == 0 || k.scan == 0);
    keys.push_back(Key{k.length, k.code, k.scan});
    for (size_t i = k.length; i < used; i++) buffer[i - k.length] = buffer[i];
    used -= k.length;
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  static const KeyTerminal Terminals[4] = {XtermKeys, RxvtKeys, LinuxKeys, XtermKeys};
  KeyTerminal terminal = Terminals[data[0] & 3];
  uint8_t seed = uint8_t(data[0] >> 2);
  data++;
  size--;

  std::vector<Key> whole = Decode(data, size, terminal, [](size_t) { return BufferSize; });
  std::vector<Key> bytewise = Decode(data, size, terminal, [](size_t) { return size_t(1); });
  std::vector<Key> chunked =
      Decode(data, size, terminal, [seed](size_t i) { return size_t((seed * 7 + i * 13) % 9 + 1); });
  for (const std::vector<Key>* keys : {&whole, &bytewise, &chunked})
    for (const Key& k : *keys)
      if (k.length >= LongestSequence) return 0;
  Check(whole == bytewise);
  Check(whole == chunked);
  return 0;
}
