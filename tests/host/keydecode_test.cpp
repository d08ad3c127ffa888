// The terminal-key decoder: bytes in, PC keys out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/keydecode.h"

namespace {

// A key as a number: an ordinary code as itself, an extended key as 0x100
// and its scan code.
int F(int n) { return 0x100 | (58 + n); }
int SF(int n) { return 0x100 | (83 + n); }
int CF(int n) { return 0x100 | (93 + n); }
int AF(int n) { return 0x100 | (103 + n); }
int Ext(int scan) { return 0x100 | scan; }
const int Esc = 27;

// Decodes all the bytes as the reader does when they have all come: a key
// still unfinished when they run out is decoded as finished.
std::vector<int> Decode(const std::string& bytes, KeyTerminal terminal = XtermKeys) {
  std::vector<int> keys;
  const uint8_t* b = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t n = bytes.size();
  while (n > 0) {
    DecodedKey k = DecodeKey(b, n, terminal, false);
    if (k.length == 0) k = DecodeKey(b, n, terminal, true);
    EXPECT_GT(k.length, 0u);
    if (k.length == 0 || k.length > n) break;
    if (k.code != 0) keys.push_back(k.code);
    else if (k.scan != 0) keys.push_back(0x100 | k.scan);
    b += k.length;
    n -= k.length;
  }
  return keys;
}

struct Case {
  KeyTerminal terminal;
  const char* bytes;
  std::vector<int> keys;
};

std::string Printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == 0x1B) out += "ESC ";
    else if (c < 0x20 || c >= 0x7F) out += "\\x" + std::to_string(c) + " ";
    else out += char(c);
  }
  return out;
}

const Case Cases[] = {
    // xterm and its followers (tmux panes among them).
    {XtermKeys, "\x1bOP", {F(1)}},
    {XtermKeys, "\x1bOS", {F(4)}},
    {XtermKeys, "\x1b[15~", {F(5)}},
    {XtermKeys, "\x1b[17~", {F(6)}},
    {XtermKeys, "\x1b[21~", {F(10)}},
    {XtermKeys, "\x1b[16~", {}},
    {XtermKeys, "\x1b[22~", {}},
    {XtermKeys, "\x1b[1;2P", {SF(1)}},
    {XtermKeys, "\x1b[1;2R", {SF(3)}},  // the form of a cursor report, never asked for
    {XtermKeys, "\x1b[15;2~", {SF(5)}},
    {XtermKeys, "\x1b[1;5Q", {CF(2)}},
    {XtermKeys, "\x1b[18;5~", {CF(7)}},
    {XtermKeys, "\x1b[1;3S", {AF(4)}},
    {XtermKeys, "\x1b[21;3~", {AF(10)}},
    {XtermKeys, "\x1b[20;9~", {AF(9)}},  // Meta counts as Alt
    // Konsole and older VTE; kitty's modified F3.
    {XtermKeys, "\x1bO2P", {SF(1)}},
    {XtermKeys, "\x1bO5R", {CF(3)}},
    {XtermKeys, "\x1bO1;3Q", {AF(2)}},
    {XtermKeys, "\x1b[13;2~", {SF(3)}},
    {XtermKeys, "\x1b[13;5~", {CF(3)}},
    // Combinations the PC has no key for, and F11, F12.
    {XtermKeys, "\x1b[15;6~", {}},
    {XtermKeys, "\x1b[1;4P", {}},
    {XtermKeys, "\x1b[1;8P", {}},
    {XtermKeys, "\x1b[15;17~", {}},
    {XtermKeys, "\x1b[23~", {}},
    {XtermKeys, "\x1b[24;2~", {}},
    {XtermKeys, "\x1b[25~", {}},
    // An Esc in front means Alt, as a multiplexer passes it.
    {XtermKeys, "\x1b\x1bOP", {AF(1)}},
    {XtermKeys, "\x1b\x1b[19~", {AF(8)}},
    {XtermKeys, "\x1b\x1b[19;3~", {AF(8)}},
    {XtermKeys, "\x1b\x1b[19;2~", {}},
    // rxvt.
    {RxvtKeys, "\x1b[11~", {F(1)}},
    {RxvtKeys, "\x1b[14~", {F(4)}},
    {RxvtKeys, "\x1b[21~", {F(10)}},
    {RxvtKeys, "\x1b[23~", {SF(1)}},
    {RxvtKeys, "\x1b[24~", {SF(2)}},
    {RxvtKeys, "\x1b[25~", {SF(3)}},
    {RxvtKeys, "\x1b[28~", {SF(5)}},
    {RxvtKeys, "\x1b[34~", {SF(10)}},
    {RxvtKeys, "\x1b[11^", {CF(1)}},
    {RxvtKeys, "\x1b[21^", {CF(10)}},
    {RxvtKeys, "\x1b[23^", {}},  // Ctrl+Shift F1
    {RxvtKeys, "\x1b[23@", {}},
    {RxvtKeys, "\x1b\x1b[11~", {AF(1)}},
    {RxvtKeys, "\x1b\x1b[23~", {}},
    {RxvtKeys, "\x1b[7~", {Ext(71)}},
    {RxvtKeys, "\x1b[8$", {Ext(79)}},
    {RxvtKeys, "\x1bOd", {Ext(115)}},
    // The Linux console.
    {LinuxKeys, "\x1b[[A", {F(1)}},
    {LinuxKeys, "\x1b[[E", {F(5)}},
    {LinuxKeys, "\x1b[17~", {F(6)}},
    {LinuxKeys, "\x1b[21~", {F(10)}},
    {LinuxKeys, "\x1b[25~", {SF(1)}},
    {LinuxKeys, "\x1b[26~", {SF(2)}},
    {LinuxKeys, "\x1b[34~", {SF(8)}},
    {LinuxKeys, "\x1b[23~", {}},
    // The terminal's type decides between readings of the same bytes.
    {XtermKeys, "\x1b[28~", {}},
    {RxvtKeys, "\x1b[28~", {SF(5)}},
    {LinuxKeys, "\x1b[28~", {SF(3)}},
    // Cursor and editing keys as their PC scan codes.
    {XtermKeys, "\x1b[A", {Ext(72)}},
    {XtermKeys, "\x1bOB", {Ext(80)}},
    {XtermKeys, "\x1b[D", {Ext(75)}},
    {XtermKeys, "\x1b[1;5D", {Ext(115)}},
    {XtermKeys, "\x1b[1;2C", {Ext(77)}},
    {XtermKeys, "\x1b[1;3A", {}},
    {XtermKeys, "\x1b[1;5A", {}},  // Ctrl+Up: none on the PC, and not Enter
    {XtermKeys, "\x1b[H", {Ext(71)}},
    {XtermKeys, "\x1bOF", {Ext(79)}},
    {XtermKeys, "\x1b[1~", {Ext(71)}},
    {XtermKeys, "\x1b[2~", {Ext(82)}},
    {XtermKeys, "\x1b[3~", {Ext(83)}},
    {XtermKeys, "\x1b[4~", {Ext(79)}},
    {XtermKeys, "\x1b[5~", {Ext(73)}},
    {XtermKeys, "\x1b[6;5~", {Ext(118)}},
    {XtermKeys, "\x1bOM", {13}},
    // Esc alone, Alt with a character.
    {XtermKeys, "\x1b", {Esc}},
    {XtermKeys, "\x1b\x1b", {Esc, Esc}},
    {XtermKeys, "\x1bx", {Ext(45)}},  // Alt+X: not the X that quits
    {XtermKeys, "\x1bx\x1bOS", {Ext(45), F(4)}},
    {XtermKeys, "\x1bQ", {Ext(16)}},
    {XtermKeys, "\x1bm", {Ext(50)}},
    // clang-format off
    {XtermKeys, "\x1b" "1", {Ext(120)}},
    {XtermKeys, "\x1b" "0", {Ext(129)}},
    // clang-format on
    {XtermKeys, "\x1b=", {Ext(131)}},
    {XtermKeys, "\x1bO", {Ext(24)}},  // Alt+O, cut from nothing
    {XtermKeys, "\x1b[", {}},
    {XtermKeys, "\x1b.", {}},
    {XtermKeys, "\x1b\r", {}},
    // Unknown sequences are dropped whole, not typed.
    {XtermKeys, "\x1b[200~ab", {'a', 'b'}},
    {XtermKeys, "\x1b[?1;2cz", {'z'}},
    {XtermKeys, "\x1b[I", {}},
    {XtermKeys, "\x1b[12;40R", {}},
    {XtermKeys, "\x1b[1;2:1P", {}},
    {XtermKeys, "\x1b[15\r", {13}},  // cut short by a control character
    {XtermKeys, "\x1b[1", {}},
    // 8-bit CSI and SS3.
    // clang-format off
    {XtermKeys, "\x9b" "15;5~", {CF(5)}},
    // clang-format on
    {XtermKeys, "\x8fQ", {F(2)}},
    // Control characters: Enter, Backspace, Ctrl-C as its byte, NUL.
    {XtermKeys, "\r", {13}},
    {XtermKeys, "\n", {13}},
    {XtermKeys, "\x7f", {8}},
    {XtermKeys, "\b", {8}},
    {XtermKeys, "\t", {9}},
    {XtermKeys, "\x03", {3}},
    // Characters: ASCII as typed, UTF-8 as code page 437 where it can be.
    {XtermKeys, "xX~", {'x', 'X', '~'}},
    {XtermKeys, "\xc3\xa9", {130}},  // é
    {XtermKeys, "\xc2\xa0", {255}},
    {XtermKeys, "\xe2\x96\x91", {176}},  // ░
    {XtermKeys, "\xe2\x82\xac", {}},     // € has no code
    {XtermKeys, "\xe2\x98\xba", {}},     // ☺: the glyph of 1, not Ctrl-A
    {XtermKeys, "\xf0\x9f\x98\x80", {}},
    {XtermKeys, "\xc3", {}},
    {XtermKeys, "\xc3x", {'x'}},
    {XtermKeys, "\xe0\x80\xa9", {}},  // overlong
    {XtermKeys, "\xa9z", {'z'}},
    {XtermKeys, "\xff", {}},
};

TEST(KeyDecode, TableOfCases) {
  for (const Case& c : Cases)
    EXPECT_EQ(Decode(c.bytes, c.terminal), c.keys) << Printable(c.bytes) << " terminal " << int(c.terminal);
}

TEST(KeyDecode, NulIsCtrlTwo) { EXPECT_EQ(Decode(std::string("\0", 1)), std::vector<int>{Ext(3)}); }

// ReadKeyCode's numbers: scan code + 128, modulo 256, for all 40 keys in
// each terminal's own forms.
TEST(KeyDecode, FortyKeysGiveTheEditorsCodes) {
  const char* xtermNumbers[] = {"", "", "", "", "15", "17", "18", "19", "20", "21"};
  const char* rxvtPlain[] = {"11", "12", "13", "14", "15", "17", "18", "19", "20", "21"};
  const char* rxvtShift[] = {"23", "24", "25", "26", "28", "29", "31", "32", "33", "34"};
  const char* groupParameter[] = {"", "2", "5", "3"};  // none, Shift, Ctrl, Alt
  const int groupBase[] = {187, 212, 222, 232};
  for (int g = 0; g < 4; g++) {
    for (int n = 1; n <= 10; n++) {
      std::string xterm;
      if (n <= 4)
        xterm = g == 0 ? std::string("\x1bO") + char('P' + n - 1)
                       : std::string("\x1b[1;") + groupParameter[g] + char('P' + n - 1);
      else
        xterm = std::string("\x1b[") + xtermNumbers[n - 1] + (g == 0 ? "" : std::string(";") + groupParameter[g]) + "~";
      std::string rxvt = g == 1 ? std::string("\x1b[") + rxvtShift[n - 1] + "~"
                                : std::string(g == 3 ? "\x1b" : "") + "\x1b[" + rxvtPlain[n - 1] + (g == 2 ? "^" : "~");
      for (auto [bytes, terminal] : {std::pair{xterm, XtermKeys}, std::pair{rxvt, RxvtKeys}}) {
        std::vector<int> keys = Decode(bytes, terminal);
        ASSERT_EQ(keys.size(), 1u) << Printable(bytes);
        ASSERT_TRUE(keys[0] & 0x100) << Printable(bytes);
        EXPECT_EQ((keys[0] + 128) & 0xFF, groupBase[g] + n - 1) << Printable(bytes);
      }
    }
  }
}

// Bytes of a key that come in one at a time: the decoder waits for the
// rest, not taking the first bytes for keys of their own.
TEST(KeyDecode, WaitsForTheRestOfAKey) {
  // clang-format off
  const char* keys[] = {"\x1b[21;3~", "\x1bOP", "\x1b\x1b[15~", "\x1b[[B", "\x1bO1;5S", "\xe2\x96\x91", ("\x9b" "17~")};
  // clang-format on
  for (const char* key : keys) {
    std::string s = key;
    const uint8_t* b = reinterpret_cast<const uint8_t*>(s.data());
    for (size_t n = 1; n < s.size(); n++)
      EXPECT_EQ(DecodeKey(b, n, LinuxKeys, false).length, 0) << Printable(s) << " after " << n;
    EXPECT_EQ(DecodeKey(b, s.size(), LinuxKeys, false).length, s.size()) << Printable(s);
  }
}

TEST(KeyDecode, AnEndlessSequenceIsDropped) {
  std::string s = "\x1b[" + std::string(40, '1');
  const uint8_t* b = reinterpret_cast<const uint8_t*>(s.data());
  DecodedKey k = DecodeKey(b, s.size(), XtermKeys, false);
  EXPECT_EQ(k.length, s.size());
  EXPECT_EQ(k.code, 0);
  EXPECT_EQ(k.scan, 0);
}

// Any bytes at all, among them the introducers and ends of sequences:
// the decoder takes at least one byte and never more than it was given,
// and waits only while a key may still be coming.
TEST(KeyDecode, AnyBytesAreTakenInSteps) {
  const uint8_t alphabet[] = {0x1B, '[',  'O',  '1',  '5',  ';',  '2',  '~',  'P', '^', '$',  '@',
                              'x',  0x9B, 0x8F, 0xC3, 0xE2, 0xA9, 0x80, 0xFF, 0,   3,   '\r', 0x7F};
  uint32_t seed = 12345;
  for (int round = 0; round < 20000; round++) {
    uint8_t bytes[12];
    size_t n = 1 + round % sizeof bytes;
    for (size_t i = 0; i < n; i++) {
      seed = seed * 1103515245u + 12345u;
      bytes[i] = alphabet[(seed >> 16) % sizeof alphabet];
    }
    for (KeyTerminal t : {XtermKeys, RxvtKeys, LinuxKeys}) {
      DecodedKey waiting = DecodeKey(bytes, n, t, false);
      DecodedKey k = DecodeKey(bytes, n, t, true);
      ASSERT_GE(k.length, 1u);
      ASSERT_LE(k.length, n);
      if (waiting.length != 0) {
        EXPECT_EQ(waiting.length, k.length);
      }
    }
  }
}

// Whatever the screen shows of the PC's upper half, typed back, is the
// same code.
TEST(KeyDecode, CodePageRoundTrip) {
  for (int c = 128; c < 256; c++) {
    char utf8[4];
    size_t n = Cp437ToUtf8(uint8_t(c), utf8);
    EXPECT_EQ(Decode(std::string(utf8, n)), std::vector<int>{c}) << c;
  }
}

TEST(KeyDecode, TerminalTypes) {
  EXPECT_EQ(KeyTerminalOfType(nullptr), XtermKeys);
  EXPECT_EQ(KeyTerminalOfType("xterm-256color"), XtermKeys);
  EXPECT_EQ(KeyTerminalOfType("tmux-256color"), XtermKeys);
  EXPECT_EQ(KeyTerminalOfType("dumb"), XtermKeys);
  EXPECT_EQ(KeyTerminalOfType("rxvt-unicode-256color"), RxvtKeys);
  EXPECT_EQ(KeyTerminalOfType("linux"), LinuxKeys);
}

}  // namespace
