// Fuzz target: a configuration file of any 0 to 4000 bytes through the
// display, load and configure commands on the simulated PC.  Each run must
// end as the file's size says (status 0, or run-time error 100 for a short
// record), send exactly the slots' texts, and leave the file as it was
// unless the editor saved, when the file is the old record with one slot
// changed.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "platform/sim/sim.h"
#include "tests/fuzz/check.h"
#include "tests/sim/fixtures.h"

namespace {

const char* const FileName = "C:\\UTIL\\TAVIK.CFG";

bool NeedsWarning(int k) { return k == 1 || k == 3 || k == 9; }

void PressKey(std::vector<int>& keys, int k) {
  keys.push_back(fixtures::KeyOf(k));
  if (NeedsWarning(k)) keys.push_back('y');
}

int RunWith(const std::vector<uint8_t>& file, const std::string& tail, const std::vector<int>& keys) {
  sim::Reset();
  sim::AddFile(FileName, file);
  sim::pc.keys = keys;
  return sim::Run(tail);
}

void CheckScreenSane() {
  Check(sim::pc.column >= 1 && sim::pc.column <= sim::Columns);
  Check(sim::pc.row >= 1 && sim::pc.row <= sim::Rows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4000) return 0;
  std::vector<uint8_t> file(data, data + size);
  bool readable = size == 0 || size >= 3200;
  int expected = readable ? 0 : 100;
  records::Record record =
      size == 0 ? records::DefaultRecord() : records::Record(data, data + (size < 3200 ? size : 3200));

  // Display: lists what it finds, touches nothing.
  Check(RunWith(file, " -d", {}) == expected);
  Check(sim::FileBytes(FileName) == file);
  CheckScreenSane();

  // Load: exactly the slots' texts go to the driver.
  Check(RunWith(file, " -l", {}) == expected);
  Check(sim::FileBytes(FileName) == file);
  if (readable) Check(sim::pc.standardOutput == records::SequencesOf(record));
  CheckScreenSane();

  // The editor shows every key's current command, changes nothing.
  std::vector<int> look;
  for (int k = 1; k <= 40; k++) {
    PressKey(look, k);
    look.push_back(27);
  }
  look.push_back('X');
  Check(RunWith(file, " -c", look) == expected);
  Check(sim::FileBytes(FileName) == file);
  CheckScreenSane();

  // One key edited and saved: the old record with that slot's new text.
  int k = int(size % 40) + 1;
  std::vector<int> edit;
  PressKey(edit, k);
  for (char c : std::string("echo \"$ok\"")) edit.push_back(c);
  edit.push_back(13);
  edit.push_back('X');
  edit.push_back('y');
  edit.push_back('n');
  Check(RunWith(file, " -c", edit) == expected);
  if (readable) {
    records::Put(record, k, records::CommandText(k, records::Coded("echo \"$ok\"")));
    Check(sim::FileBytes(FileName) == record);
  } else {
    Check(sim::FileBytes(FileName) == file);
  }
  Check(sim::pc.files.size() == 1);  // no temporary file left behind
  CheckScreenSane();
  return 0;
}
