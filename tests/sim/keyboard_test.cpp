// One code per key, and the small line editor, driven by scripted keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keyboard.h"
#include "fixtures.h"

namespace {

using fixtures::Typed;

// What the bodies run inside sim::Call hand back.
std::vector<int> Codes;
LineText Work;
LineText Line;
int16_t Maximum = 66;
int16_t QuoteRoom = 1;

// Every code the script gives, until it runs out.
void ReadAllCodes() {
  for (;;) Codes.push_back(ReadKeyCode());
}

// One line, then whatever keys are left after it.
void ReadLineThenRest() {
  Line = ReadLine(Work, Maximum, QuoteRoom);
  ReadAllCodes();
}

std::string TextOf(const LineText& t) { return std::string(t.chars, t.length); }

// A prompt already on the row (row 1 unless named), the cursor right
// behind it.
void PromptOnScreen(const std::string& prompt, int column, int row = 1) {
  for (size_t i = 0; i < prompt.size(); i++) sim::pc.screen[row - 1][i] = prompt[i];
  sim::pc.column = column;
  sim::pc.row = row;
}

struct CodeCase {
  const char* what;
  std::vector<int> keys;
  std::vector<int> codes;
};

TEST(ReadKeyCode, GivesOneCodePerKey) {
  const CodeCase cases[] = {
      {"F1", {sim::F(1)}, {187}},
      {"F10", {sim::F(10)}, {196}},
      {"Shift F1", {sim::ShiftF(1)}, {212}},
      {"Shift F10", {sim::ShiftF(10)}, {221}},
      {"Ctrl F1", {sim::CtrlF(1)}, {222}},
      {"Ctrl F10", {sim::CtrlF(10)}, {231}},
      {"Alt F1", {sim::AltF(1)}, {232}},
      {"Alt F10", {sim::AltF(10)}, {241}},
      {"x", {'x'}, {120}},
      {"X", {'X'}, {88}},
      {"Alt 1 8 7 on the keypad looks like F1", {187}, {187}},
      {"Ctrl-C is an ordinary code", {3}, {3}},
      {"Esc", {27}, {27}},
      {"up arrow", {sim::Extended(0x48)}, {200}},
      {"F11: scan code + 128 wraps past 255", {sim::Extended(0x85)}, {5}},
      {"a lone NUL with nothing behind it", {0}, {0}},
      {"an extended key, then a letter", {sim::F(2), 'a'}, {188, 97}},
      {"two extended keys in a row", {sim::AltF(10), sim::F(1)}, {241, 187}},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    sim::Reset();
    sim::pc.keys = c.keys;
    Codes.clear();
    EXPECT_FALSE(sim::Call(ReadAllCodes));
    EXPECT_TRUE(sim::pc.keysRanOut);
    EXPECT_EQ(Codes, c.codes);
    EXPECT_EQ(sim::ScreenText(), "") << "no echo";
  }
}

TEST(ReadKeyCode, CtrlBreakEndsTheProgramWithStatus255) {
  sim::Reset();
  sim::pc.keys = {'a', sim::BreakKey, 'b'};
  Codes.clear();
  EXPECT_FALSE(sim::Call(ReadAllCodes));
  EXPECT_FALSE(sim::pc.keysRanOut);
  EXPECT_EQ(sim::pc.status, 255);
  EXPECT_EQ(Codes, std::vector<int>{'a'});
  EXPECT_EQ(sim::ScreenText(), "^C\n");
  EXPECT_EQ(sim::pc.row, 2);
  EXPECT_EQ(sim::pc.column, 1);
  EXPECT_EQ(sim::pc.standardOutput, "");
}

struct LineCase {
  const char* what;
  std::vector<int> keys;
  std::string line;       // the result, "\x1b" for Esc
  std::string row1;       // the screen's first row afterwards
  int column;             // the cursor afterwards
  std::vector<int> rest;  // the keys the line editor left unread
};

TEST(ReadLine, EditsOneLine) {
  const std::string p = "Cmd>";
  // clang-format off
  const LineCase cases[] = {
      {"Backspace takes the last character", Typed("abc\b\r"), "ab", p + "ab", 7, {}},
      {"typing after Backspace takes its place", Typed("abc\b\bx\r"), "ax", p + "ax", 7, {}},
      {"Enter first gives an empty line", Typed("\r"), "", p, 5, {}},
      {"Backspace first changes nothing", Typed("\b\b\r"), "", p, 5, {}},
      {"Backspace back to the start, then more", Typed("ab\b\bcd\r"), "cd", p + "cd", 7, {}},
      {"Esc gives one ESC and leaves the echo", Typed("ab\x1b"), "\x1b", p + "ab", 7, {}},
      {"Esc first", Typed("\x1b"), "\x1b", p, 5, {}},
      {"case is kept", Typed("AbC\r"), "AbC", p + "AbC", 8, {}},
      {"blank, right brace and tilde are printable", Typed(" {a}~\r"), " {a}~", p + " {a}~", 10, {}},
      {"a short name with a tilde", Typed("cd \\PROGRA~1\r"), "cd \\PROGRA~1", p + "cd \\PROGRA~1", 17, {}},
      {"tab, DEL, Ctrl-C and high codes are ignored",
       Typed("a\t\x7f\x03\x80\xe9\xffz\r"), "az", p + "az", 7, {}},
      {"extended keys are ignored",
       Typed("a") + std::vector<int>{sim::F(1), sim::Extended(0x4B), sim::Extended(0x53), sim::AltF(10)} +
           Typed("z\r"),
       "az", p + "az", 7, {}},
      {"Enter leaves the next key", Typed("ab\rc"), "ab", p + "ab", 7, {'c'}},
      {"Esc leaves the next key", Typed("ab\x1b\r"), "\x1b", p + "ab", 7, {13}},
  };
  // clang-format on
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    sim::Reset();
    PromptOnScreen(p, 5);
    sim::pc.keys = c.keys;
    Codes.clear();
    Maximum = 66;
    Work.length = 0;
    EXPECT_FALSE(sim::Call(ReadLineThenRest));
    EXPECT_TRUE(sim::pc.keysRanOut) << "the line editor returned";
    EXPECT_EQ(TextOf(Line), c.line);
    EXPECT_EQ(TextOf(Work), c.line) << "the work text holds the result";
    EXPECT_EQ(sim::ScreenRow(1), c.row1);
    EXPECT_EQ(sim::ScreenRow(2), "");
    EXPECT_EQ(sim::pc.column, c.column);
    EXPECT_EQ(sim::pc.row, 1);
    EXPECT_EQ(Codes, c.rest);
  }
}

// The caller keeps the work text; a shorter line typed later must not
// carry the end of an earlier, longer one.
TEST(ReadLine, ShorterLineAfterALongerOne) {
  sim::Reset();
  sim::pc.keys = Typed("x\r");
  Assign(Work, "abcdef");
  Codes.clear();
  EXPECT_FALSE(sim::Call(ReadLineThenRest));
  EXPECT_EQ(TextOf(Line), "x");
  EXPECT_EQ(TextOf(Work), "x");
}

TEST(ReadLine, TheMaximumthCharacterEndsTheInputAtOnce) {
  struct Case {
    const char* what;
    int16_t maximum;
    std::vector<int> keys;
    std::string line;
    std::vector<int> rest;
  };
  const std::string full(66, 'a');
  // clang-format off
  const Case cases[] = {
      {"66 characters, the next key left unread", 66, Typed(full + "Z"), full, {'Z'}},
      {"66 characters and Enter: Enter is left", 66, Typed(full + "\r"), full, {13}},
      {"65 characters end only at Enter", 66, Typed(std::string(65, 'b') + "\r"), std::string(65, 'b'), {}},
      {"a Backspace on the way makes room for one more", 66,
       Typed(std::string(65, 'c') + "\b" + "de" + "Z"), std::string(64, 'c') + "de", {'Z'}},
      {"ignored keys do not count", 3, Typed("a\tb\x7f" "c") + std::vector<int>{sim::F(1)}, "abc", {187}},
      {"maximum 1", 1, Typed("qr"), "q", {'r'}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim::Reset();
    sim::pc.keys = c.keys;
    Codes.clear();
    Maximum = c.maximum;
    EXPECT_FALSE(sim::Call(ReadLineThenRest));
    EXPECT_EQ(TextOf(Line), c.line);
    EXPECT_EQ(TextOf(Work), c.line);
    EXPECT_EQ(sim::ScreenRow(1), c.line) << "every stored character is echoed";
    EXPECT_EQ(Codes, c.rest);
  }
  Maximum = 66;
}

// A double quote takes quoteRoom positions of the room: the quote that
// fills it ends the input, one that no longer fits is passed over.
TEST(ReadLine, AQuoteTakesItsRoom) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    std::string line;
    std::vector<int> rest;
  };
  // clang-format off
  const Case cases[] = {
      {"a quote that fills the room ends the input", Typed("abcd\"Z"), "abcd\"", {'Z'}},
      {"a quote that no longer fits is not taken", Typed("abcde\"fghijZ"), "abcdefghij", {'Z'}},
      {"Backspace over a quote gives its room back", Typed("\"\babcdefghijZ"), "abcdefghij", {'Z'}},
      {"one quote and Enter", Typed("\"\r"), "\"", {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim::Reset();
    sim::pc.keys = c.keys;
    Codes.clear();
    Maximum = 10;
    QuoteRoom = 6;
    EXPECT_FALSE(sim::Call(ReadLineThenRest));
    EXPECT_EQ(TextOf(Line), c.line);
    EXPECT_EQ(sim::ScreenRow(1), c.line) << "only what is taken is echoed";
    EXPECT_EQ(Codes, c.rest);
  }
  Maximum = 66;
  QuoteRoom = 1;
}

// The echo has wrapped to the next row: Backspace in its first column
// goes back to the last column of the row above and blanks it there, so
// that the screen shows exactly the line, and what is typed next takes
// that place.
TEST(ReadLine, BackspaceInTheFirstColumnAfterAWrap) {
  sim::Reset();
  const std::string prompt(19, 'P');
  PromptOnScreen(prompt, 20);
  const std::string typed = std::string(60, 'a') + "bc";  // columns 20 to 80, then row 2
  sim::pc.keys = Typed(typed + "\b\bZ\r");
  Codes.clear();
  Maximum = 66;
  EXPECT_FALSE(sim::Call(ReadLineThenRest));
  EXPECT_EQ(TextOf(Line), std::string(60, 'a') + "Z");
  EXPECT_EQ(sim::ScreenRow(1), prompt + std::string(60, 'a') + "Z");
  EXPECT_EQ(sim::ScreenRow(2), "");
  EXPECT_EQ(sim::pc.row, 2);
  EXPECT_EQ(sim::pc.column, 1);
}

// The cursor stays on the blanked place, on the top row and where the
// wrap scrolled the screen at the bottom; a second Backspace goes on
// along the row.
TEST(ReadLine, BackspaceInTheFirstColumnLeavesTheCursorAbove) {
  struct Case {
    const char* what;
    int row;              // of the prompt
    std::string keys;     // after the 19-character prompt
    int lineRow, column;  // of the cursor at the end
  };
  const std::string wrapped = std::string(60, 'a') + "b";
  // clang-format off
  const Case cases[] = {
      {"one Backspace", 1, wrapped + "\b", 1, 80},
      {"two", 1, wrapped + "\b\b", 1, 79},
      {"at the bottom, where the wrap scrolled", 25, wrapped + "\b", 24, 80},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim::Reset();
    PromptOnScreen(std::string(19, 'P'), 20, c.row);
    sim::pc.keys = Typed(c.keys);
    Codes.clear();
    EXPECT_FALSE(sim::Call(ReadLineThenRest));
    EXPECT_EQ(sim::pc.row, c.lineRow);
    EXPECT_EQ(sim::pc.column, c.column);
    EXPECT_EQ(sim::ScreenRow(c.lineRow), std::string(19, 'P') + wrapped.substr(0, size_t(c.column - 20)));
    EXPECT_EQ(sim::ScreenRow(c.lineRow + 1), "");
  }
}

TEST(ReadLine, CtrlBreakEndsTheProgramWithStatus255) {
  sim::Reset();
  PromptOnScreen("Cmd>", 5);
  sim::pc.keys = Typed("ab") + std::vector<int>{sim::BreakKey} + Typed("c\r");
  Codes.clear();
  EXPECT_FALSE(sim::Call(ReadLineThenRest));
  EXPECT_FALSE(sim::pc.keysRanOut);
  EXPECT_EQ(sim::pc.status, 255);
  EXPECT_EQ(sim::ScreenText(), "Cmd>ab^C\n");
  EXPECT_TRUE(Codes.empty());
}

}  // namespace
