// The model of a VT-style terminal that ANSImations are checked against: where it parts from
// the DOS console (the pending wrap, a clear that does not home), and what it counts as
// foreign or unsure.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/vt_console.h"

namespace {

using console::Cell;
using console::Position;
using console::VtConsole;

VtConsole fed(const std::string& bytes) {
  VtConsole vt;
  console::feed(vt, bytes);
  return vt;
}

TEST(VtConsole, TheTerminalSideOfWhereTheConsolesDiffer) {
  struct Case {
    const char* what;
    std::string bytes;
    Position cursor;
    bool pending;
    std::size_t unsure;
  };
  const std::string to_80 = "\x1b[3;79H" "ab";  // writes (3, 79) and (3, 80)
  const Case cases[] = {
      {"a write in column 80 waits", to_80, {3, 80}, true, 0},
      {"the next character wraps", to_80 + "c", {4, 2}, false, 0},
      {"SGR keeps the wrap pending", to_80 + "\x1b[1;31m", {3, 80}, true, 0},
      {"CR ends it on the same row", to_80 + "\r", {3, 1}, false, 0},
      {"a position ends it", to_80 + "\x1b[7;2H", {7, 2}, false, 0},
      {"LF then is unsure", to_80 + "\n", {4, 80}, false, 1},
      {"a move then is unsure", to_80 + "\x1b[2D", {3, 78}, false, 1},
      {"ESC[K then is unsure", to_80 + "\x1b[K", {3, 80}, false, 1},
      {"ESC[2J leaves the cursor", "\x1b[9;9H\x1b[2J", {9, 9}, false, 0},
      {"moves clamp at the edges", "\x1b[99B\x1b[99C\x1b[A\x1b[0D", {24, 79}, false, 0},
      {"positions clamp", "\x1b[40;200f", {25, 80}, false, 0},
      {"ESC[H is home", "\x1b[5;5H\x1b[H", {1, 1}, false, 0},
  };
  for (const Case& c : cases) {
    const VtConsole vt = fed(c.bytes);
    EXPECT_EQ(vt.cursor, c.cursor) << c.what;
    EXPECT_EQ(vt.pending_wrap, c.pending) << c.what;
    EXPECT_EQ(vt.unsure, c.unsure) << c.what;
    EXPECT_EQ(vt.foreign, 0u) << c.what;
  }
}

TEST(VtConsole, WritesScrollsAndErasesInTheCurrentColours) {
  // Row 25 column 80 is written without a scroll; the next character scrolls and lands on (25, 1).
  VtConsole vt = fed("\x1b[1;1Htop\x1b[25;80H\x1b[1;33;44mX");
  EXPECT_EQ(vt.screen[24][79], (Cell{'X', 0x1E}));
  EXPECT_EQ(vt.screen[0][0].glyph, 't');
  console::feed(vt, "Y");
  EXPECT_EQ(vt.screen[23][79], (Cell{'X', 0x1E}));
  EXPECT_EQ(vt.screen[24][0], (Cell{'Y', 0x1E}));
  EXPECT_EQ(vt.screen[24][1], (Cell{' ', 0x1E}));  // the new row in the colours then in force
  EXPECT_EQ(vt.screen[0][0].glyph, ' ');
  EXPECT_EQ(vt.cursor, (Position{25, 2}));
  // CP437 bytes above 7Fh are glyphs; SGR 0, 22, 39 and 49 as a terminal reads them.
  console::feed(vt, "\x1b[3;1H\x1b[0;31;47m\xDB\xB0\x1b[22;39m\xC4\x1b[49m\x1b[m\x1b[1m+\x1b[K");
  EXPECT_EQ(vt.screen[2][0], (Cell{0xDB, 0x74}));
  EXPECT_EQ(vt.screen[2][1], (Cell{0xB0, 0x74}));
  EXPECT_EQ(vt.screen[2][2], (Cell{0xC4, 0x77}));
  EXPECT_EQ(vt.screen[2][3], (Cell{'+', 0x0F}));
  EXPECT_EQ(vt.screen[2][79], (Cell{' ', 0x0F}));
  // SGR 5 and 25: the blink bit.
  console::feed(vt, "\x1b[4;1H\x1b[0;5;32mb\x1b[25mc\x1b[0;1m");
  EXPECT_EQ(vt.screen[3][0], (Cell{'b', 0x82}));
  EXPECT_EQ(vt.screen[3][1], (Cell{'c', 0x02}));
  console::feed(vt, "\x1b[2J");
  for (const auto& row : vt.screen)
    for (const Cell& cell : row) ASSERT_EQ(cell, (Cell{' ', 0x0F}));
  EXPECT_EQ(vt.foreign, 0u);
  EXPECT_EQ(vt.unsure, 0u);
}

// Whatever the model does not know is skipped and counted; it moves and writes nothing.
TEST(VtConsole, ForeignBytesAndSequencesAreCountedAndSkipped) {
  const std::string cases[] = {
      "\x07", "\x08", "\t", "\x1a", "\x7f", "\x1b" "c", "\x1b[?25l", "\x1b[8m",
      "\x1b[1J", "\x1b[2K", "\x1b[s", "\x1b[3\x07", "\x1b[38;5;9m", "\x1b[1 q",
  };
  for (const std::string& bytes : cases) {
    VtConsole vt = fed("\x1b[2;2H" + bytes);
    EXPECT_GE(vt.foreign, 1u) << bytes;
    EXPECT_EQ(vt.cursor.row, 2) << bytes;
    std::size_t written = 0;
    for (const auto& row : vt.screen)
      for (const Cell& cell : row) written += !(cell == Cell{});
    EXPECT_EQ(written, 0u) << bytes;
  }
  EXPECT_EQ(fed(std::string("a\0b", 3)).foreign, 0u);  // NUL is padding
}

TEST(VtConsole, ABlankShowsOnlyItsBackground) {
  EXPECT_TRUE(console::looks_same({' ', 0x1F}, {' ', 0x17}));
  EXPECT_TRUE(console::looks_same({0x00, 0x12}, {0xFF, 0x1E}));
  EXPECT_FALSE(console::looks_same({' ', 0x17}, {' ', 0x27}));
  EXPECT_FALSE(console::looks_same({'A', 0x17}, {'A', 0x1F}));
  EXPECT_FALSE(console::looks_same({'A', 0x17}, {' ', 0x17}));
  // The terminal's cursor waits in column 80 where the DOS cursor has gone on to the next row.
  VtConsole vt = fed("\x1b[24;80Hx");
  EXPECT_TRUE(console::same_cursor(vt, {25, 1}));
  EXPECT_FALSE(console::same_cursor(vt, {24, 80}));
  vt = fed("\x1b[25;80Hx");
  EXPECT_FALSE(console::same_cursor(vt, {25, 1}));  // the DOS console has scrolled; no row below
}

}  // namespace
