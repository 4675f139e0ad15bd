/*
 * Feeds byte strings to the console model and compares the resulting screen, cursor, attribute,
 * violations and events with expected values. Many cases are table rows run through fed, which
 * gives each one a fresh console, so nothing carries over from case to case. Tests that set a
 * field or callback before the first byte, or cut the input into pieces, call make_console, feed
 * and finish themselves. Positions are row then column, counted from 1. An attribute holds the
 * foreground in bits 0-2, bright in bit 3, the background in bits 4-6 and blink in bit 7.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/attribute.h"
#include "console/console.h"

namespace {

using console::Cell;
using console::Console;
using console::Position;
using console::Profile;

// The call to finish matters: it tells the console that no more bytes come, which is when a
// sequence still open at the end gets reported.
Console fed(Profile profile, const std::string& bytes) {
  Console c = console::make_console(profile);
  console::feed(c, bytes);
  console::finish(c);
  return c;
}

// Joins the stored violations as "offset: rule" lines, so comparing with "" both demands that
// there are none and prints them when the check fails. Violations past max_violations are not
// stored and so do not appear here.
std::string rules(const Console& c) {
  std::string s;
  for (const auto& v : c.violations) s += std::to_string(v.offset) + ": " + v.rule + "\n";
  return s;
}

// Runs under the strict profile, so each row shows two things: the bytes have the stated effect,
// and they belong to the vocabulary that strict accepts without a report.
TEST(Console, ActsAsTheConsoleTableSays) {
  struct Expect {
    Position pos;
    Cell cell;
  };
  struct Row {
    const char* name;
    std::string bytes;
    Position cursor;
    std::uint8_t attr;
    std::vector<Expect> cells;
  };
  // Attributes can be worked out by hand: 1;31;42 is bright (08h) plus red (4) on green (2), so
  // 2Ch. In the ESC[K row, "ABC" leaves the cursor in column 4 and ESC[2D takes it to column 2, so
  // columns 2-80 become spaces in 04h, while 'A' and row 2 keep 07h.
  const std::vector<Row> rows = {
      {"character", "A", {1, 2}, 0x07, {{{1, 1}, {'A', 0x07}}}},
      {"column 80 moves on at once", "\x1b[79CX", {2, 1}, 0x07, {{{1, 80}, {'X', 0x07}}}},
      {"moves stop at the edges", "\x1b[5B\x1b[5C\x1b[99A\x1b[99D", {1, 1}, 0x07, {}},
      {"moves stop at the far edges", "\x1b[99B\x1b[99C", {25, 80}, 0x07, {}},
      {"bare moves are one step", "\x1b[B\x1b[B\x1b[C\x1b[A", {2, 2}, 0x07, {}},
      {"ESC[255D from any column", "\x1b[3B\x1b[60C\x1b[255D", {4, 1}, 0x07, {}},
      {"CR LF", "\x1b[5CAB\r\n", {2, 1}, 0x07, {{{1, 7}, {'B', 0x07}}}},
      {"ESC[2J clears in the current attribute and homes", "Q\x1b[1;44m\x1b[5B\x1b[2J", {1, 1}, 0x1F,
       {{{1, 1}, {0x20, 0x1F}}, {{25, 80}, {0x20, 0x1F}}}},
      {"ESC[K clears to the row end and stays", "ABC\x1b[2D\x1b[31m\x1b[K", {1, 2}, 0x04,
       {{{1, 1}, {'A', 0x07}}, {{1, 2}, {0x20, 0x04}}, {{1, 80}, {0x20, 0x04}}, {{2, 1}, {0x20, 0x07}}}},
      {"SGR 1 sets bit 3, 0 resets to 07h", "\x1b[1;31;42mx\x1b[0my", {1, 3}, 0x07,
       {{{1, 1}, {'x', 0x2C}}, {{1, 2}, {'y', 0x07}}}},
      {"glyphs 20h-FFh", "\xB0\xFF ", {1, 4}, 0x07, {{{1, 1}, {0xB0, 0x07}}, {{1, 2}, {0xFF, 0x07}}}},
  };
  for (const Row& r : rows) {
    const Console c = fed(Profile::strict, r.bytes);
    EXPECT_EQ(rules(c), "") << r.name;
    EXPECT_EQ(c.cursor, r.cursor) << r.name;
    // The int conversions make a failure print plain numbers instead of characters.
    EXPECT_EQ(int{c.attr}, int{r.attr}) << r.name;
    for (const Expect& e : r.cells) {
      EXPECT_EQ(console::cell_at(c, e.pos), e.cell) << r.name << " at " << e.pos.row << "," << e.pos.col;
    }
  }
}

TEST(Console, SgrColoursMapAnsiIndexToTextModeColour) {
  // ANSI counts red, green, blue from bit 0; the VGA blue, green, red.
  EXPECT_EQ(console::kColourOfAnsiIndex, (std::array<std::uint8_t, 8>{0, 4, 2, 6, 1, 5, 3, 7}));
  const auto& colour_of_index = console::kColourOfAnsiIndex;
  for (const Profile profile : {Profile::strict, Profile::lenient, Profile::art}) {
    for (int i = 0; i < 8; ++i) {
      // Foreground and background use different indexes in each round, so swapped nibbles would
      // show. For i = 1 the bytes are ESC[31;46m: index 1 gives 4, index 6 gives 3, and the
      // attribute is 34h. The foreground comes first because strict rejects parameters out of
      // order.
      const Console c = fed(profile, "\x1b[" + std::to_string(30 + i) + ";" + std::to_string(47 - i) + "m");
      EXPECT_EQ(c.attr, colour_of_index[i] | (colour_of_index[7 - i] << 4)) << "index " << i;
    }
  }
}

// The glyph must be a space and the whole high nibble zero. A block glyph in black on black (DBh,
// 00h) looks empty but still does not count as blank.
TEST(Attribute, SpacesAreBlankOnlyOnBlackWithoutBit7) {
  EXPECT_TRUE(console::is_blank(0x20, 0x07));
  EXPECT_TRUE(console::is_blank(0x20, 0x0F));  // any foreground
  EXPECT_FALSE(console::is_blank(0x20, 0x10));
  EXPECT_FALSE(console::is_blank(0x20, 0x87));  // blinks, or a bright background under iCE colour
  EXPECT_FALSE(console::is_blank(0xDB, 0x00));
}

TEST(Console, ScrollFillsTheNewRowInTheCurrentAttribute) {
  // The two ways to scroll: a write in the last cell of row 25, and a line feed on row 25. The
  // move by 79 starts in column 2, after the 'T', and stops at column 80.
  for (const std::string& trigger : {std::string("\x1b[79CX"), std::string("\n")}) {
    // 1;41 is bright white on red, 4Fh. It is set before the trigger, so the new row must take
    // this attribute and not the default 07h.
    Console c = fed(Profile::lenient, "T\x1b[24B\x1b[1;41m" + trigger);
    EXPECT_EQ(console::cell_at(c, {1, 1}).glyph, 0x20);  // row 1 scrolled away
    EXPECT_EQ(console::cell_at(c, {25, 1}), (Cell{0x20, 0x4F}));
    EXPECT_EQ(console::cell_at(c, {25, 80}), (Cell{0x20, 0x4F}));
    // Only the row is compared, because the triggers leave different columns: 1 after the wrap, 2
    // after the line feed, which keeps the column under lenient.
    EXPECT_EQ(c.cursor.row, 25);
    Console strict = fed(Profile::strict, "T\x1b[24B\x1b[1;41m" + trigger);
    // An assertion that ends the test, since the next line indexes the first violation.
    ASSERT_EQ(strict.violations.size(), 1u);
    EXPECT_EQ(strict.violations[0].rule, "scroll");
    EXPECT_EQ(strict.screen, c.screen);  // the scroll is reported and still happens
  }
  // The 'X' is written at (25, 80) before the scroll, so it ends up one row higher, and the cursor
  // goes to column 1 of the new row.
  Console c = fed(Profile::lenient, "\x1b[24B\x1b[79CX");
  EXPECT_EQ(console::cell_at(c, {24, 80}).glyph, 'X');
  EXPECT_EQ(c.cursor, (Position{25, 1}));
}

TEST(Console, StrictReportsWhatTheStreamNeverHolds) {
  // 600 semicolons separate 601 empty parameters. The expected rule is the one about size, not
  // "empty parameter", so the limit takes precedence.
  const std::string many(600, ';');
  struct Row {
    std::string bytes;
    std::size_t offset;
    std::string rule;
  };
  // Offsets count from 0 and point at the ESC of a sequence, not at the byte that made it wrong:
  // "ab" before ESC[5X gives 2. In the last row ESC[24B takes bytes 0-4, so the line feed that
  // scrolls is at 5. An open sequence has two rules, one when another byte cuts it short and one
  // when the input ends. ESC 7 is written as two literals because a hex escape would otherwise
  // take in the 7 as a digit.
  const std::vector<Row> rows = {
      {"A\x07", 1, "control byte 07h"},
      {"\x1a", 0, "control byte 1Ah"},
      {"ab$", 2, "byte 24h"},
      {"\x7f", 0, "byte 7Fh"},
      {"ab\x1b[5X", 2, "unknown sequence (final byte 'X')"},
      {"\x1b[3J", 0, "unknown sequence (final byte 'J')"},
      {"\x1b[1K", 0, "unknown sequence (final byte 'K')"},
      {"\x1b[5;5H", 0, "unknown sequence (final byte 'H')"},
      {"\x1b[s", 0, "unknown sequence (final byte 's')"},
      {"\x1b[?7h", 0, "unknown sequence (parameter bytes outside digits and ';')"},
      {"\x1b" "7", 0, "unknown sequence ESC 37h"},
      {"x\x1b[1", 1, "incomplete sequence at the end"},
      {"\x1b[1\r\n", 0, "incomplete sequence"},
      {"\x1b\r\n", 0, "incomplete sequence"},
      {"\x1b[05C", 0, "parameter with a leading zero"},
      {"\x1b[1;00m", 0, "parameter with a leading zero"},
      {"\x1b[m", 0, "ESC[m (SGR without parameters)"},
      {"\x1b[;1m", 0, "empty parameter"},
      {"\x1b[30;1m", 0, "SGR parameters out of order or repeated"},
      {"\x1b[1;1m", 0, "SGR parameters out of order or repeated"},
      {"\x1b[31;34m", 0, "SGR parameters out of order or repeated"},
      {"\x1b[44;30m", 0, "SGR parameters out of order or repeated"},
      {"\x1b[5m", 0, "unknown SGR parameter 5"},
      {"\x1b[1;2A", 0, "cursor move with more than one parameter"},
      {"\x1b[0C", 0, "cursor move by 0"},
      {"\x1b[D", 0, "ESC[D without a number"},
      {"\x1b[" + many + "m", 0, "too many parameters or a parameter too large"},
      {"\x1b[123456789C", 0, "too many parameters or a parameter too large"},
      {"\x1b[24B\n", 5, "scroll"},
  };
  for (const Row& r : rows) {
    const Console c = fed(Profile::strict, r.bytes);
    // Only the first violation is compared after this.
    ASSERT_FALSE(c.violations.empty()) << r.rule;
    EXPECT_EQ(c.violations[0].offset, r.offset) << r.rule;
    EXPECT_EQ(c.violations[0].rule, r.rule);
    // The same bytes must leave no violation under lenient, so reporting belongs to the strict
    // profile and not to the parsing.
    EXPECT_EQ(fed(Profile::lenient, r.bytes).violations.size(), 0u) << r.rule;
  }
}

TEST(Console, StrictAcceptsTheWholeVocabulary) {
  // The stream never goes below row 24 (2 + 22), because a scroll would itself be a violation. Its
  // SGR parameters ascend, as in 0;1;30;47, with at most one foreground and one background in a
  // sequence.
  const Console c = fed(Profile::strict,
                        "\x1b[2J\r\n\x1b[255D\x1b[22B\x1b[255D\x1b[39C\x1b[11A\x1b[0;1;30;47m\xB0"
                        "\x1b[A\r\n\x1b[1C\x1b[C\x1b[B\x1b[1D\x1b[1A\x1b[40m\x1b[K\x1b[0m \"'.[]\x92"
                        "\x1b[1;31;41m\x1b[34;44m\x1b[36;46m\x1b[37m\xFA\xC4\xDA\xBF\xC0\xD9");
  EXPECT_EQ(rules(c), "");
}

TEST(Console, StrictIgnoresASequenceItReports) {
  // If the console acted on any of the three, the 'x' would show it: ESC[05C would move it to
  // column 6, 31;34 would colour it, and ESC[1;2B would put it on a lower row.
  const Console c = fed(Profile::strict, "\x1b[05C\x1b[31;34m\x1b[1;2Bx");
  EXPECT_EQ(c.violations.size(), 3u);
  EXPECT_EQ(console::cell_at(c, {1, 1}), (Cell{'x', 0x07}));
}

TEST(Console, ViolationsBeyondTheLimitAreCountedNotStored) {
  Console c = console::make_console(Profile::strict);
  // The limit has to be set before the bytes are fed, which is why this test does not use fed. Ten
  // control bytes then store 3 violations while violation_count still reaches 10.
  c.max_violations = 3;
  console::feed(c, std::string(10, '\x07'));
  EXPECT_EQ(c.violations.size(), 3u);
  EXPECT_EQ(c.violation_count, 10u);
}

// The same bytes in one piece, one byte at a time, and cut at every point give the same result.
TEST(Console, SequencesMaySplitAcrossFeeds) {
  // Mixes sequences that strict accepts with ones it reports, and ends inside ESC[1, so finish
  // also has work to do whichever way the bytes are cut.
  const std::string bytes =
      "ab\x1b[12;34H\x1b[1;31;44mX\x1b[3B\x1b[10C\x1b[s\x1b[u\x1b[7mY\x1b[0m\x1b[05C\x1b[K\r\n\x1b"
      "7Z\x1b[?7h\x1b[2J\x1b[1";
  for (const Profile profile : {Profile::strict, Profile::lenient, Profile::art}) {
    const Console whole = fed(profile, bytes);
    // The range includes 0 and the full size, where one of the two pieces is empty and must change
    // nothing. A cut inside a sequence passes only if the console keeps the half-read sequence
    // between calls.
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
      Console c = console::make_console(profile);
      console::feed(c, bytes.substr(0, cut));
      console::feed(c, bytes.substr(cut));
      console::finish(c);
      ASSERT_EQ(c.screen, whole.screen) << "cut at " << cut;
      ASSERT_EQ(c.cursor, whole.cursor) << "cut at " << cut;
      ASSERT_EQ(c.attr, whole.attr) << "cut at " << cut;
      // The text includes offsets, so under strict this also checks that they count from the start
      // of the whole stream and not from the start of each piece.
      ASSERT_EQ(rules(c), rules(whole)) << "cut at " << cut;
    }
    Console c = console::make_console(profile);
    for (const char ch : bytes) console::feed(c, std::string(1, ch));
    console::finish(c);
    EXPECT_EQ(c.screen, whole.screen);
    EXPECT_EQ(rules(c), rules(whole));
  }
}

TEST(Console, ParametersAreBounded) {
  std::string many = "\x1b[";
  // Together with the final 31 this makes 501 parameters. The sequence must still be consumed up
  // to its 'm', so that the 'A' after it is the first glyph on the screen.
  for (int i = 0; i < 500; ++i) many += "4;";
  many += "31m";
  // Both numbers are far beyond 32 bits. They must still carry the cursor to the edge; a value
  // that wrapped round to something small or negative would leave it elsewhere.
  const std::string huge = "\x1b[99999999999999999999999999C\x1b[99999999999999999999B";
  for (const Profile profile : {Profile::lenient, Profile::art}) {
    Console c = fed(profile, many + "A");
    EXPECT_EQ(console::cell_at(c, {1, 1}).glyph, 'A');
    EXPECT_EQ(c.cursor, (Position{1, 2}));
    c = fed(profile, huge);
    EXPECT_EQ(c.cursor, (Position{25, 80}));
    // Starts from (10, 10) so that the moves up and left have room to show an effect.
    c = fed(profile, "\x1b[10;10H\x1b[99999999999999A\x1b[99999999999999D");
    EXPECT_EQ(c.cursor, (Position{1, 1}));
  }
}

TEST(Console, ArtProfileSequences) {
  struct Row {
    const char* name;
    std::string bytes;
    Position cursor;
    std::uint8_t attr;
  };
  // Reverse swaps only the three-bit colours: 31;44 is 14h and becomes 41h, while 1;5 is 8Fh and
  // becomes F8h, with bright and blink unmoved. Colours set later go to the unswapped pair, so
  // 7;31 is red on black shown as 40h. The rows that end reverse set 31 afterwards, because a
  // reverse still in force would give 40h instead of 04h.
  const std::vector<Row> rows = {
      {"ESC[row;colH", "\x1b[10;20H", {10, 20}, 0x07},
      {"ESC[row;colf", "\x1b[5;6f", {5, 6}, 0x07},
      {"ESC[H homes", "\x1b[5;6H\x1b[H", {1, 1}, 0x07},
      {"missing row", "\x1b[;7H", {1, 7}, 0x07},
      {"only a row", "\x1b[7H", {7, 1}, 0x07},
      {"clamped to the screen", "\x1b[99;99H", {25, 80}, 0x07},
      {"save and restore", "\x1b[5;5H\x1b[s\x1b[10;10H\x1b[u", {5, 5}, 0x07},
      {"5 blinks", "\x1b[5m", {1, 1}, 0x87},
      {"25 stops blinking", "\x1b[5;25m", {1, 1}, 0x07},
      {"22 ends bold", "\x1b[1;22m", {1, 1}, 0x07},
      {"23, 24 and 26 change nothing", "\x1b[1;23;24;26m", {1, 1}, 0x0F},
      {"7 swaps the colours", "\x1b[31;44;7m", {1, 1}, 0x41},
      {"7 keeps bright and blink in place", "\x1b[1;5;7m", {1, 1}, 0xF8},
      {"colours set while reversed are logical", "\x1b[7;31m", {1, 1}, 0x40},
      {"27 swaps back", "\x1b[31;44;7;27m", {1, 1}, 0x14},
      {"0 ends reverse", "\x1b[7m\x1b[0m\x1b[31m", {1, 1}, 0x04},
      {"ESC[m ends reverse", "\x1b[7m\x1b[m\x1b[31m", {1, 1}, 0x04},
      {"39 default foreground", "\x1b[1;32;45m\x1b[39m", {1, 1}, 0x5F},
      {"49 default background", "\x1b[32;45m\x1b[49m", {1, 1}, 0x02},
      {"empty parameter is 0", "\x1b[31;m", {1, 1}, 0x07},
      {"private modes are ignored", "\x1b[?7h\x1b[?33h", {1, 1}, 0x07},
  };
  // A program's console (lenient) takes them as a DOS ANSI driver does, and so do art tools.
  for (const Profile profile : {Profile::art, Profile::lenient}) {
    for (const Row& r : rows) {
      const Console c = fed(profile, r.bytes);
      EXPECT_EQ(c.cursor, r.cursor) << r.name << ", profile " << static_cast<int>(profile);
      EXPECT_EQ(int{c.attr}, int{r.attr}) << r.name << ", profile " << static_cast<int>(profile);
    }
  }
  // The stream's own model keeps to its vocabulary: each of these is a violation.
  const Console strict = fed(Profile::strict, "\x1b[10;20H\x1b[s\x1b[5B\x1b[u\x1b[5;7m\x1b[6n\x1b[=7l\x1b[0J\x1b[2K");
  EXPECT_EQ(strict.cursor, (Position{6, 1}));
  EXPECT_EQ(strict.attr, 0x07);
  EXPECT_EQ(strict.violation_count, 8u) << rules(strict);
}

// What a program's console does beyond the art tools' vocabulary: the erases, line wrap off and
// on, and the mode sets and status request that change nothing. Each case starts from rows 1-3
// full of 'x' and the cursor at (2, 5).
TEST(Console, AProgramsConsoleErasesAndSetsModesAsTheDosDriverDoes) {
  struct Row {
    const char* name;
    std::string bytes;
    Position cursor;
    std::vector<std::pair<Position, std::uint8_t>> glyphs;
  };
  // In the wrap rows ESC[72C goes from column 5 to 77, so "abcd" fills columns 77-80. With wrap
  // off, 'Z' replaces 'd' in column 80 and the cursor stays there; with wrap on, 'Z' goes to (3,
  // 1) and the cursor to (3, 2).
  const std::vector<Row> rows = {
      {"ESC[J erases to the end of the screen", "\x1b[J", {2, 5}, {{{2, 4}, 'x'}, {{2, 5}, ' '}, {{3, 80}, ' '}}},
      {"ESC[0J likewise", "\x1b[0J", {2, 5}, {{{2, 4}, 'x'}, {{2, 5}, ' '}, {{3, 1}, ' '}}},
      {"ESC[1J erases from the start to the cursor", "\x1b[1J", {2, 5},
       {{{1, 1}, ' '}, {{1, 80}, ' '}, {{2, 5}, ' '}, {{2, 6}, 'x'}, {{3, 1}, 'x'}}},
      {"ESC[1K erases the line up to the cursor", "\x1b[1K", {2, 5}, {{{1, 80}, 'x'}, {{2, 1}, ' '}, {{2, 5}, ' '}, {{2, 6}, 'x'}}},
      {"ESC[2K erases the line", "\x1b[2K", {2, 5}, {{{1, 80}, 'x'}, {{2, 1}, ' '}, {{2, 80}, ' '}, {{3, 1}, 'x'}}},
      {"ESC[=7l: column 80 is overwritten", "\x1b[=7l\x1b[72CabcdZ", {2, 80}, {{{2, 79}, 'c'}, {{2, 80}, 'Z'}, {{3, 1}, 'x'}}},
      {"ESC[?7l likewise, on row 25 without a scroll", "\x1b[?7l\x1b[25;79Habc", {25, 80},
       {{{25, 80}, 'c'}, {{1, 1}, 'x'}}},
      {"ESC[=7h wraps again", "\x1b[=7l\x1b[=7h\x1b[72CabcdZ", {3, 2}, {{{2, 80}, 'd'}, {{3, 1}, 'Z'}}},
      {"a video mode set changes nothing", "\x1b[=3h\x1b[=1h\x1b[?25lQ", {2, 6}, {{{2, 5}, 'Q'}, {{1, 1}, 'x'}}},
      {"a status request is not answered on the screen", "\x1b[6nQ", {2, 6}, {{{2, 5}, 'Q'}, {{2, 6}, 'x'}}},
  };
  // 240 characters are exactly three rows of 80, which leaves the cursor on row 4 before the move
  // to (2, 5).
  const std::string full = std::string(240, 'x') + "\x1b[2;5H";
  for (const Row& r : rows) {
    const Console c = fed(Profile::lenient, full + r.bytes);
    EXPECT_EQ(c.cursor, r.cursor) << r.name;
    for (const auto& [pos, glyph] : r.glyphs)
      EXPECT_EQ(int{console::cell_at(c, pos).glyph}, int{glyph}) << r.name << " at " << pos.row << "," << pos.col;
  }
  // The art profile acts on none of them, as art viewers do not.
  const Console art = fed(Profile::art, full + "\x1b[J\x1b[1K\x1b[=7l\x1b[72Cabcd");
  EXPECT_EQ(console::cell_at(art, {2, 5}).glyph, 'x');
  EXPECT_EQ(console::cell_at(art, {2, 80}).glyph, 'd');
  EXPECT_EQ(art.cursor, (Position{3, 1}));
}

// Art tools read a bare LF, TAB and the control range as art; a DOS console (the lenient
// profile's model) keeps the column on LF and acts on or ignores the rest.
TEST(Console, ArtProfileReadsControlBytesAsArtToolsDo) {
  struct Row {
    const char* name;
    Profile profile;
    std::string bytes;
    Position cursor;
    std::vector<std::pair<Position, std::uint8_t>> glyphs;
  };
  // Tab stops are columns 1, 9, 17 and so on: from column 4 a TAB goes to 9, from 9 to 17, and
  // from 76 only to 80, where a second one stays. Strings with a NUL inside are built with an
  // explicit length, since they would otherwise end at it.
  const std::vector<Row> rows = {
      {"bare LF starts column 1", Profile::art, "\x1b[5CAB\n", {2, 1}, {{{1, 7}, 'B'}}},
      {"DOS keeps the column on LF", Profile::lenient, "\x1b[5CAB\n", {2, 8}, {}},
      {"LF on row 25 scrolls to column 1", Profile::art, "\x1b[25;10HZ\n", {25, 1}, {{{24, 10}, 'Z'}}},
      {"TAB to the next stop", Profile::art, "ABC\tD", {1, 10}, {{{1, 9}, 'D'}, {{1, 4}, 0x20}}},
      {"TAB from a stop", Profile::art, "\x1b[8C\t", {1, 17}, {}},
      {"TAB stops at column 80", Profile::art, "\x1b[75C\t\t", {1, 80}, {}},
      {"control bytes are glyphs, NUL a blank", Profile::art, std::string("\x06\x00\x1f\x10", 4), {1, 5},
       {{{1, 1}, 0x06}, {{1, 2}, 0x20}, {{1, 3}, 0x1F}, {{1, 4}, 0x10}}},
      {"a DOS console shows none of them", Profile::lenient, std::string("\x06\x00\t\x10", 4), {1, 1}, {{{1, 1}, 0x20}}},
  };
  for (const Row& r : rows) {
    const Console c = fed(r.profile, r.bytes);
    EXPECT_EQ(c.cursor, r.cursor) << r.name;
    for (const auto& [pos, glyph] : r.glyphs) {
      EXPECT_EQ(int{console::cell_at(c, pos).glyph}, int{glyph}) << r.name << " at " << pos.row << "," << pos.col;
    }
  }
}

// A row that scrolls in is blank black in the art profile, as art viewers draw it; a DOS
// console (lenient, strict) fills it with the current attribute.
TEST(Console, TheRowThatScrollsInIsBlackOnlyInTheArtProfile) {
  // The first element names std::pair so that the type of the list can be deduced. 17h is the 0;44
  // set below, grey on blue; art expects 07h although the same colours are in force.
  for (const auto& [profile, attr] : {std::pair{Profile::art, 0x07}, {Profile::lenient, 0x17}, {Profile::strict, 0x17}}) {
    // An LF on row 25, and a write in the last cell, under a blue background.
    for (const std::string bytes : {"\x1b[24B\x1b[0;44m\n", "\x1b[24B\x1b[79C\x1b[0;44mX"}) {
      const Console c = fed(profile, bytes);
      for (const int col : {1, 40, 80}) {
        EXPECT_EQ(console::cell_at(c, {25, col}), (Cell{0x20, static_cast<std::uint8_t>(attr)}))
            << "profile " << static_cast<int>(profile) << ", column " << col;
      }
    }
  }
}

TEST(Console, EventsFollowTheScreen) {
  Console c = console::make_console(Profile::lenient);
  std::vector<console::Event> events;
  // The callback must be in place before feed, and it holds events by reference, so the vector has
  // to outlive the feeding.
  c.on_event = [&](const console::Event& e) { events.push_back(e); };
  console::feed(c, "A\x1b[A\x1b[2B\x1b[K\x1b[2J\x1b[24B\n");
  using K = console::EventKind;
  // A change to the screen is announced before the cursor move that follows from it. A move of
  // several rows is a single event carrying the final position, and the line feed on row 25 gives
  // no cursor_moved, because the cursor stays at (25, 1) while the screen scrolls.
  const std::vector<std::pair<K, Position>> expected = {
      {K::cell_changed, {1, 1}}, {K::cursor_moved, {1, 2}},  // A
      {K::cursor_moved, {3, 2}},                              // ESC[A stops at once: no event
      {K::cleared, {3, 2}},                                   // ESC[K
      {K::cleared, {1, 1}},      {K::cursor_moved, {1, 1}},   // ESC[2J
      {K::cursor_moved, {25, 1}}, {K::scrolled, {1, 1}},      // LF on row 25
  };
  // Must stop the test on a mismatch, as the loop uses the index of events to read expected.
  ASSERT_EQ(events.size(), expected.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, expected[i].first) << i;
    EXPECT_EQ(events[i].pos, expected[i].second) << i;
  }
}

}  // namespace
