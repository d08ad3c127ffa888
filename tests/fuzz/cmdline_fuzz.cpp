// Fuzz target: the whole program on the simulated PC under any command
// tail and any environment block (so any program path), with a few files
// about and a fixed run of keys.  Whatever the command line, the run ends
// normally, by the keys running out, or with a run-time error report that
// matches its status; files that were there are unchanged or a whole
// record; no temporary file is left.  Input: one byte of environment
// length, the environment block, then the command tail (DOS's 127 bytes
// at most).
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "platform/sim/sim.h"
#include "tests/fuzz/check.h"
#include "tests/sim/fixtures.h"

namespace {

struct Seeded {
  const char* name;
  records::Record bytes;
  bool readOnly;
};

const std::vector<Seeded>& Files() {
  static const std::vector<Seeded> files = {
      {"C:\\UTIL\\TAVIK.CFG", records::RecordWith({{2, "dir"}}), false},
      {"KEYS.CFG", records::RecordWith({{40, "exit"}}), false},
      {"SHORT.CFG", records::Record(100, 'x'), false},
      {"EMPTY.CFG", records::Record(), false},
      {"RO.CFG", records::DefaultRecord(), true},
      {"C:\\UTIL\\A.CFG", records::DefaultRecord(), false},
  };
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  size_t envSize = data[0];
  if (envSize > size - 1) envSize = size - 1;
  size_t tailSize = size - 1 - envSize;
  if (tailSize > 127) return 0;

  sim::Reset();
  sim::pc.environment.assign(data + 1, data + 1 + envSize);
  sim::pc.commandTail.assign(data + 1 + envSize, data + size);
  for (const Seeded& f : Files()) sim::AddFile(f.name, f.bytes, f.readOnly);
  sim::pc.directories.push_back("C:\\");
  sim::pc.keys = {'y', 'n', sim::F(2), 'a', 13, sim::AltF(10), '-', 'X', 'y', 'y'};
  int status = sim::Run();

  Check(status >= -1 && status <= 255);
  if (status > 0 && status != 255) {
    char want[32];
    snprintf(want, sizeof want, "Runtime error %03d at ", status);
    Check(sim::pc.standardOutput.find(want) != std::string::npos);
  }
  Check(sim::pc.column >= 1 && sim::pc.column <= sim::Columns);
  Check(sim::pc.row >= 1 && sim::pc.row <= sim::Rows);
  for (const Seeded& f : Files()) {
    Check(sim::HasFile(f.name));
    records::Record now = sim::FileBytes(f.name);
    Check(now == f.bytes || now.size() == 3200);
    if (f.readOnly) Check(now == f.bytes);
  }
  // At most the one file the command names is new: no temporary is left.
  Check(sim::pc.files.size() <= Files().size() + 1);
  return 0;
}
