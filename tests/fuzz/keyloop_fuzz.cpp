// Fuzz target: the key editor and the initialize command over any key
// sequence on the simulated PC.  Input: one byte choosing the command and
// whether the file exists, then the keys (a NUL byte makes the next byte
// an extended key's scan code, NUL FFh a Ctrl-Break).  Whatever the keys,
// the run ends by the keys running out, normally or by the break, and the
// file is either as it was or a whole record whose every slot holds its
// old text, its default or a command the editor can store.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "platform/sim/sim.h"
#include "tests/fuzz/check.h"
#include "tests/sim/fixtures.h"

namespace {

const char* const FileName = "C:\\UTIL\\TAVIK.CFG";

std::string SlotText(const records::Record& r, int k) {
  size_t at = size_t(k - 1) * 80;
  Check(r[at] <= 79);
  return std::string(reinterpret_cast<const char*>(&r[at + 1]), r[at]);
}

// A definition the editor can store: typed characters in at most 66
// positions, each double quote coded as ";34;" between two strings.
bool IsStoredCommand(const std::string& t, int k) {
  std::string head = "[0;" + std::to_string(records::ScanOf(k)) + ";\"";
  std::string tail = "\";13p";
  if (t.size() < head.size() + tail.size() || t.size() > head.size() + 66 + tail.size()) return false;
  if (t.compare(0, head.size(), head) != 0 || t.compare(t.size() - tail.size(), tail.size(), tail) != 0) return false;
  for (size_t i = head.size(); i < t.size() - tail.size(); i++) {
    if (t[i] == '"') {
      if (t.compare(i, 6, records::Coded("\"")) != 0) return false;
      i += 5;
    } else if (t[i] < 32 || t[i] > 126) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 2000) return 0;
  static const char* const Tails[4] = {" -c", " -i", " /C", " -c NEW"};
  uint8_t choice = data[0];
  std::string tail = Tails[choice & 3];
  bool fileThere = (choice & 4) == 0;

  std::vector<int> keys;
  for (size_t i = 1; i < size; i++) {
    if (data[i] != 0) {
      keys.push_back(data[i]);
    } else if (i + 1 < size) {
      uint8_t scan = data[++i];
      keys.push_back(scan == 0xFF ? sim::BreakKey : sim::Extended(scan));
    } else {
      keys.push_back(0);
    }
  }

  records::Record before = records::RecordWith({{2, "dir /w"}, {15, "cls"}, {40, "a\"b"}});
  sim::Reset();
  if (fileThere) sim::AddFile(FileName, before);
  if (fileThere) sim::AddFile("NEW.cfg", before);
  sim::pc.keys = keys;
  int status = sim::Run(tail);

  Check(status == -1 || status == 0 || status == 255);
  Check(sim::pc.column >= 1 && sim::pc.column <= sim::Columns);
  Check(sim::pc.row >= 1 && sim::pc.row <= sim::Rows);
  Check(!sim::HasFile("C:\\UTIL\\TAVIK$$$.TMP"));
  const char* name = tail == " -c NEW" ? "NEW.cfg" : FileName;
  if (!sim::HasFile(name)) {
    Check(!fileThere);
    return 0;
  }
  records::Record after = sim::FileBytes(name);
  if (after.empty()) {
    Check(!fileThere);  // only a file the editor created is empty
    return 0;
  }
  Check(after.size() == 3200);
  records::Record old = fileThere ? before : records::DefaultRecord();
  for (int k = 1; k <= 40; k++) {
    std::string t = SlotText(after, k);
    Check(t == SlotText(old, k) || t == records::DefaultText(k) || IsStoredCommand(t, k));
  }
  return 0;
}
