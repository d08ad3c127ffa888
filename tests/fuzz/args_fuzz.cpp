// Fuzz target: the argument splitter over any command tail (0 to 255 bytes)
// and any environment block, checked against a plain model of its rules.
// Input: one byte of allocation budget, one byte of tail length, the tail,
// then the environment block.  The platform here is a stub that traps on
// any read outside the tail or the block.
#include <setjmp.h>
#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "args/args.h"
#include "base/state.h"
#include "platform/platform.h"
#include "platform/stop.h"
#include "tests/fuzz/check.h"

namespace {

std::unique_ptr<uint8_t[]> Tail, Env;
size_t TailSize, EnvSize;
int Budget;
std::vector<std::unique_ptr<char[]>> Blocks;
jmp_buf Stopped;
int StopCode;

struct Model {
  std::string path;
  std::vector<std::string> args;
};

void Cut(std::string& s) {
  if (s.size() > 255) s.resize(255);
}

Model Split() {
  Model m;
  size_t i = 0;
  while (i < EnvSize && Env[i] != 1) i++;
  for (i += 2; i < EnvSize && Env[i] != 0; i++) m.path += char(Env[i]);
  Cut(m.path);

  std::string command(reinterpret_cast<const char*>(Tail.get()), TailSize);
  command += ' ';
  Cut(command);
  std::string current;
  int state = 0;
  auto store = [&] {
    if (m.args.size() < 30) m.args.push_back(current);
    current.clear();
  };
  auto add = [&](char c) {
    if (current.size() < 255) current += c;
  };
  for (char c : command) {
    // clang-format off
    switch (state) {
      case 0:
        if (c == ' ') break;
        if (c == '"') { state = 2; break; }
        add(c == '-' ? '/' : c);
        state = 1;
        break;
      case 1:
        if (c == ' ') { store(); state = 0; } else add(c);
        break;
      case 2:
        if (c == '"') state = 3; else add(c);
        break;
      case 3:
        if (c == '"') { add('"'); state = 2; }
        else if (c == ' ') { store(); state = 0; }
        else { add(c); state = 1; }
        break;
    }
    // clang-format on
  }
  return m;
}

std::string AsString(const ArgText& t) {
  Check(t.length <= 255);
  return std::string(t.chars, t.length);
}

}  // namespace

uint8_t CommandTailLength() { return uint8_t(TailSize); }
uint8_t CommandTailByte(uint8_t index) {
  Check(index < TailSize);
  return Tail[index];
}
uint16_t EnvironmentSize() { return uint16_t(EnvSize); }
uint8_t EnvironmentByte(uint16_t index) {
  Check(index < EnvSize);
  return Env[index];
}
char* AllocateArgumentText() {
  if (Budget-- <= 0) return nullptr;
  Blocks.emplace_back(new char[256]);
  return Blocks.back().get();
}
void RunError(uint8_t code) {
  StopCode = code;
  longjmp(Stopped, 1);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Budget = data[0];
  size_t tail = data[1];
  data += 2;
  size -= 2;
  if (tail > size) tail = size;
  if (size - tail > 0xFFFF) return 0;
  TailSize = tail;
  EnvSize = size - tail;
  Tail.reset(new uint8_t[TailSize ? TailSize : 1]);
  Env.reset(new uint8_t[EnvSize ? EnvSize : 1]);
  for (size_t i = 0; i < TailSize; i++) Tail[i] = data[i];
  for (size_t i = 0; i < EnvSize; i++) Env[i] = data[tail + i];
  Blocks.clear();

  Model m = Split();
  int needed = 1 + int(m.args.size());
  StopCode = 0;
  ResetState();
  if (setjmp(Stopped) != 0) {
    // Out of argument memory: only where the model needs more blocks.
    Check(StopCode == 203 && Budget < 0 && data[-2] < needed);
    return 0;
  }
  int16_t count = ArgCount();
  Check(data[-2] >= needed);
  Check(count == int16_t(m.args.size()));
  Check(AsString(ArgStr(0)) == m.path);
  for (int16_t n = 1; n <= count; n++) {
    std::string got = AsString(ArgStr(n));
    Check(got == m.args[size_t(n - 1)]);
    std::string upper = AsString(UpperCase(ArgStr(n)));
    Check(upper.size() == got.size());
    for (size_t i = 0; i < got.size(); i++) {
      char c = got[i];
      Check(upper[i] == (c >= 'a' && c <= 'z' ? char(c - 32) : c));
    }
  }
  Check(ArgStr(-1).length == 0);
  Check(ArgStr(int16_t(count + 1)).length == 0);
  Check(ArgStr(31).length == 0);
  Check(ArgStr(-32768).length == 0);
  return 0;
}
