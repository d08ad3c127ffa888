// Fuzz target: any bytes written to the console through the driver's
// sequence parser.  No more bytes pass than came in, the reassignments stay
// within their room as whole entries, every key in the room is marked, and
// every key's replacement types to its end.  The sanitizers catch a write outside them.
#include <stddef.h>
#include <stdint.h>

#include "tavikdrv/reassign.h"
#include "tavikdrv/sequence.h"
#include "tests/fuzz/check.h"

namespace {

size_t PassedCount;
void Count(uint8_t) { PassedCount++; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ClearReassignments();
  ResetSequence();
  PassedCount = 0;
  for (size_t i = 0; i < size; i++) {
    FeedConsoleByte(data[i], Count);
    Check(PassedCount <= i + 1);
  }
  Check(ReassignUsed <= ReassignRoom);
  for (uint16_t at = 0; at < ReassignUsed; at += EntryHead + EntryLength(Reassignments + at)) {
    Check(at + EntryHead + EntryLength(Reassignments + at) <= ReassignUsed);
    uint8_t code = Reassignments[at];
    uint16_t keystroke = Reassignments[at + 1] & ExtendedMark ? uint16_t(code << 8) : code;
    Check(MayHaveReplacement(KeyOfKeystroke(keystroke)));
    Check(StartReplacement(keystroke));
    for (int n = 0; ReplacementPending(); n++) {
      Check(n < 256);
      NextKeystroke();
    }
  }
  return 0;
}
