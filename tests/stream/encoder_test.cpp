#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "stream/encoder.h"
#include "stream/sgr.h"

namespace {

using stream::Encoder;
using stream::Operation;

const std::string kAnchor = "\r\n\x1b[255D\x1b[22B\x1b[255D";

// The state the opening literal join leaves: cursor (24, 1), canvas rows 2-24, line length 17.
Encoder after_opening_join() {
  Encoder e;
  stream::encode(e, stream::literal_join("\x1b[2J" + kAnchor, {24, 1}, true));
  EXPECT_EQ(e.line_length, 17);
  EXPECT_EQ(e.canvas_top, 2);
  return e;
}

// Encodes one operation and returns the bytes it added.
std::string step(Encoder& e, const Operation& op) {
  const std::size_t before = e.out.size();
  stream::encode(e, op);
  return e.out.substr(before);
}

// An encoder in the middle of a canvas (rows 2-24) with the given state.
Encoder at(stream::Position cursor, int line_length, std::optional<std::uint8_t> attr) {
  Encoder e = after_opening_join();
  e.out.clear();
  e.cursor = cursor;
  e.line_length = line_length;
  e.attr = attr;
  return e;
}

// One operation of a played sequence: the bytes it adds and the stream line's length after.
struct Step {
  Operation op;
  std::string bytes;
  int line_length;
};

// Plays the steps on an encoder that has just joined the canvas, checking each one.
Encoder play_after_opening(const std::vector<Step>& steps) {
  Encoder e = after_opening_join();
  for (const Step& s : steps) {
    SCOPED_TRACE("(" + std::to_string(s.op.cell.row) + ", " + std::to_string(s.op.cell.col) + ")");
    EXPECT_EQ(step(e, s.op), s.bytes);
    EXPECT_EQ(e.line_length, s.line_length);
  }
  return e;
}

TEST(Encoder, FirstCellWritesOfScene1) {
  const Encoder e = play_after_opening({
      {stream::cell_write(13, 40, 0xB0, 0x78), "\x1b[39C\x1b[11A\x1b[0;1;30;47m\xB0", 40},
      {stream::cell_write(13, 41, 0xDC, 0x07), "\x1b[0m\xDC", 45},
      {stream::cell_write(13, 42, 0xDE, 0x0C), "\x1b[1;31m\xDE", 53},
      {stream::cell_write(13, 39, 0xB0, 0x78), "\x1b[4D\x1b[A\r\n\x1b[38C\x1b[30;47m\xB0", 14},
      {stream::cell_write(13, 43, 0xDF, 0x0C), "\x1b[3C\x1b[31;40m\xDF", 27},
      {stream::cell_write(12, 41, 0xDB, 0x0C), "\x1b[3D\x1b[1A\xDB", 36},
      {stream::cell_write(14, 41, 0xB0, 0x78), "\x1b[1D\x1b[2B\x1b[30;47m\xB0", 53},
      {stream::cell_write(13, 38, 0xB1, 0x78), "\x1b[4D\x1b[1A\x1b[40m\x1b[A\r\n\x1b[37C\x1b[47m\xB1", 11},
  });
  EXPECT_EQ(e.attr, std::optional<std::uint8_t>(0x78));
  EXPECT_EQ(e.cursor, (stream::Position{13, 39}));
}

TEST(Encoder, LineBreakOnTheCanvasTopRow) {
  Encoder e = at({2, 78}, 63, 0x08);
  EXPECT_EQ(step(e, stream::cursor_move(23, 78)), "\r\n\x1b[A\x1b[77C\x1b[21B");
  EXPECT_EQ(e.line_length, 13);
}

TEST(Encoder, SgrFormedBeforeALineBreakIsWrittenUnchanged) {
  Encoder e = at({13, 32}, 55, 0x78);  // after B1h in 78h on (13, 31)
  EXPECT_EQ(step(e, stream::cell_write(13, 51, 0xDE, 0x08)),
            "\x1b[19C\x1b[40m\x1b[A\r\n\x1b[50C\x1b[40m\xDE");
  EXPECT_EQ(e.attr, std::optional<std::uint8_t>(0x08));
}

TEST(Encoder, RowEndClearLeavesTheCursorOnItsCell) {
  Encoder e = at({10, 3}, 41, 0x10);  // after DBh in 10h on (10, 2)
  EXPECT_EQ(step(e, stream::cursor_move(24, 1)), "\x1b[2D\x1b[14B");
  EXPECT_EQ(e.line_length, 50);
  EXPECT_EQ(step(e, stream::row_end_clear(24, 80, 0x08)),
            "\x1b[79C\x1b[40m\x1b[A\r\n\x1b[79C\x1b[1;40m\x1b[K");
  EXPECT_EQ(e.line_length, 15);
  EXPECT_EQ(e.cursor, (stream::Position{24, 80}));
  EXPECT_EQ(step(e, stream::cell_write(24, 2, 0x20, 0x08)), "\x1b[78D ");
}

TEST(Encoder, WriteInColumn80LeavesTheCursorOnTheNextRow) {
  Encoder e = at({12, 1}, 0, 0x07);
  EXPECT_EQ(step(e, stream::cell_write(12, 80, 'x', 0x07)), "\x1b[79Cx");
  EXPECT_EQ(e.cursor, (stream::Position{13, 1}));
  EXPECT_EQ(step(e, stream::cell_write(12, 80, 'y', 0x07)), "\x1b[79C\x1b[1Ay");
}

TEST(Encoder, MoveForms) {
  struct Row {
    stream::Position from, to;
    std::string bytes;
  };
  const std::vector<Row> rows = {
      {{10, 10}, {10, 11}, "\x1b[C"},   {{10, 10}, {10, 9}, "\x1b[1D"},
      {{10, 10}, {11, 10}, "\x1b[B"},   {{10, 10}, {9, 10}, "\x1b[1A"},
      {{10, 10}, {10, 10}, ""},         {{10, 10}, {12, 30}, "\x1b[20C\x1b[2B"},
      {{10, 10}, {3, 1}, "\x1b[9D\x1b[7A"},
  };
  for (const Row& r : rows) {
    Encoder e = at(r.from, 0, 0x07);
    EXPECT_EQ(step(e, stream::cursor_move(r.to.row, r.to.col)), r.bytes);
    EXPECT_EQ(e.cursor, r.to);
  }
  // Writing along a row needs no moves at all.
  Encoder e = at({10, 10}, 0, 0x07);
  EXPECT_EQ(step(e, stream::cell_write(10, 10, 'a', 0x07)), "a");
  EXPECT_EQ(step(e, stream::cell_write(10, 11, 'b', 0x07)), "b");
}

// The example of docs/stream-format.md, byte for byte: the move forms, the reset form,
// the wrap after column 80, and a line break that fills its line to 66 bytes with the
// background reset and to 69 with its ESC[A, followed by the restoring SGR.
TEST(Encoder, StreamFormatExample) {
  const Encoder e = play_after_opening({
      {stream::cell_write(20, 30, 0xDB, 0x1F), "\x1b[29C\x1b[4A\x1b[0;1;44m\xDB", 36},
      {stream::cell_write(18, 60, 0xB1, 0x1F), "\x1b[29C\x1b[2A\xB1", 46},
      {stream::cell_write(18, 80, 0xB2, 0x1F), "\x1b[19C\xB2", 52},
      {stream::cell_write(18, 80, 0xB2, 0x1F), "\x1b[79C\x1b[1A\x1b[40m\x1b[A\r\n\x1b[79C\x1b[44m\xB2", 11},
      {stream::cell_write(17, 70, 0xDF, 0x07), "\x1b[69C\x1b[2A\x1b[0m\xDF", 25},
      {stream::cell_write(17, 71, 0xDF, 0x07), "\xDF", 26},
  });
  // The stream line the anchor opened: 66 bytes up to the line break's ESC[A, 69 with it.
  const std::size_t line_start = e.out.find("\r\n") + 2;
  const std::size_t line_end = e.out.find("\r\n", line_start);
  EXPECT_EQ(line_end - line_start, 69u);
}

TEST(Encoder, SgrTransitions) {
  struct Row {
    std::optional<std::uint8_t> from;
    std::uint8_t to;
    const char* sgr;
  };
  const std::vector<Row> rows = {
      {std::nullopt, 0x78, "\x1b[0;1;30;47m"}, {std::nullopt, 0x7F, "\x1b[0;1;47m"},
      {std::nullopt, 0x08, "\x1b[0;1;30m"},    {0x08, 0x07, "\x1b[0m"},
      {0x7F, 0x03, "\x1b[0;36m"},              {0x19, 0x10, "\x1b[0;30;44m"},
      {0x07, 0x0F, "\x1b[1m"},                 {0x07, 0x78, "\x1b[1;30;47m"},
      {0x00, 0x4C, "\x1b[1;31;41m"},           {0x7F, 0x08, "\x1b[30;40m"},
      {0x7F, 0x0F, "\x1b[40m"},                {0x03, 0x07, "\x1b[37m"},
      {0x08, 0x03, "\x1b[0;36m"},              {std::nullopt, 0x07, "\x1b[0m"},
  };
  for (const Row& r : rows) {
    const stream::Sgr sgr = stream::form_sgr(r.from, r.to);
    EXPECT_EQ(sgr.bytes(), r.sgr) << "to " << int{r.to};
    EXPECT_EQ(sgr.apply(r.from), r.to) << "to " << int{r.to};
  }
}

// The .ans writer's form: the shorter of the reset form and the changes, blink as 5, and
// what a DOS console and a terminal both make of it is the target.
TEST(Encoder, ShortestSgrForTheAnsWriter) {
  struct Row {
    std::uint8_t from, to;
    const char* sgr;
  };
  const std::vector<Row> rows = {
      {0x07, 0x07, ""},                 // nothing to change
      {0x34, 0x07, "\x1b[0m"},          // the reset is shorter than 37;40
      {0x07, 0x0E, "\x1b[1;33m"},       // the changes are shorter than 0;1;33
      {0x0F, 0x07, "\x1b[0m"},          // bright goes off: only a reset does that
      {0x87, 0x07, "\x1b[0m"},          // blink goes off
      {0x07, 0x87, "\x1b[5m"},          // blink comes on
      {0x01, 0x9E, "\x1b[1;5;33;44m"},  // everything but the background
      {0x17, 0x70, "\x1b[30;47m"},      // both colours change, nothing goes off
      {0x98, 0x8F, "\x1b[0;1;5m"},      // a tie with 37;40: the reset form
  };
  for (const Row& r : rows) {
    const stream::Sgr sgr = stream::shortest_sgr(r.from, r.to);
    EXPECT_EQ(sgr.params.empty() ? std::string() : sgr.bytes(), r.sgr) << int{r.from} << " to " << int{r.to};
    console::Rendition shown{r.from};
    for (const int p : sgr.params) shown = console::apply_art_sgr(shown, p);
    EXPECT_EQ(shown.attr, r.to) << int{r.from} << " to " << int{r.to};
  }
}

std::string sgr_bytes(const std::vector<int>& params) {
  std::string bytes = "\x1b[";
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i) bytes += ';';
    bytes += std::to_string(params[i]);
  }
  return bytes + "m";
}

// The attribute a strict console holds after `bytes`, starting from `start`; unset when the
// console refuses them (an unknown parameter, or parameters out of order or repeated).
std::optional<std::uint8_t> console_after(std::uint8_t start, const std::string& bytes) {
  console::Console c;
  c.attr = start;
  console::feed(c, bytes);
  if (!c.violations.empty()) return std::nullopt;
  return c.attr;
}

// The SGR parameter lists without 0 that a strict console takes: 1, a foreground, a background,
// each optional, at least one.
std::vector<std::vector<int>> sgrs_without_reset() {
  std::vector<std::vector<int>> all;
  for (int bold = 0; bold <= 1; ++bold)
    for (int fg = 29; fg <= 37; ++fg)
      for (int bg = 39; bg <= 47; ++bg) {
        std::vector<int> p;
        if (bold) p.push_back(1);
        if (fg >= 30) p.push_back(fg);
        if (bg >= 40) p.push_back(bg);
        if (!p.empty()) all.push_back(p);
      }
  return all;
}

// Over every pair of attributes, judged by the strict console rather than by the encoder's own
// arithmetic: the SGR is accepted and reaches its target (from any attribute when nothing is
// known); it starts with 0 exactly when nothing is known or no SGR without 0 can reach the
// target; and every parameter after the 0 is needed.
TEST(Encoder, SgrFormingRulesHoldForEveryPair) {
  std::vector<std::set<std::uint8_t>> reachable_without_reset(0x80);
  const auto candidates = sgrs_without_reset();
  for (int from = 0; from < 0x80; ++from)
    for (const auto& sgr : candidates)
      if (auto got = console_after(static_cast<std::uint8_t>(from), sgr_bytes(sgr)))
        reachable_without_reset[from].insert(*got);

  for (int from = -1; from < 0x80; ++from) {
    const std::optional<std::uint8_t> a =
        from < 0 ? std::nullopt : std::optional<std::uint8_t>(static_cast<std::uint8_t>(from));
    for (int to = 0; to < 0x80; ++to) {
      if (a && *a == to) continue;
      const auto t = static_cast<std::uint8_t>(to);
      const stream::Sgr sgr = stream::form_sgr(a, t);
      ASSERT_FALSE(sgr.params.empty());
      EXPECT_EQ(sgr.apply(a), t) << from << " -> " << to;  // what the encoder then tracks
      const std::vector<std::uint8_t> starts =
          a ? std::vector<std::uint8_t>{*a} : std::vector<std::uint8_t>{0x00, 0x07, 0x0F, 0x4C, 0x7F};
      for (std::uint8_t start : starts)
        ASSERT_EQ(console_after(start, sgr.bytes()), std::optional<std::uint8_t>(t))
            << from << " -> " << to << " from " << int{start};
      const bool needs_reset = !a || !reachable_without_reset[*a].contains(t);
      EXPECT_EQ(sgr.params.front() == 0, needs_reset) << from << " -> " << to;
      const std::size_t first_dropped = sgr.params.front() == 0 ? 1 : 0;
      for (std::size_t i = first_dropped; i < sgr.params.size(); ++i) {
        std::vector<int> fewer = sgr.params;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
        if (fewer.empty()) continue;  // ESC[m is never written
        for (std::uint8_t start : starts)
          EXPECT_NE(console_after(start, sgr_bytes(fewer)), std::optional<std::uint8_t>(t))
              << from << " -> " << to << ": parameter " << sgr.params[i] << " is not needed";
      }
    }
  }
}

TEST(Encoder, UnsetAttributeCountsAsABlackBackground) {
  Encoder stays = at({10, 1}, 61, std::nullopt);
  EXPECT_EQ(step(stays, stream::cursor_move(10, 11)), "\x1b[10C");
  Encoder breaks = at({10, 1}, 62, std::nullopt);
  EXPECT_EQ(step(breaks, stream::cursor_move(10, 11)), "\x1b[A\r\n\x1b[10C");  // and no ESC[40m
  EXPECT_FALSE(breaks.attr.has_value());
}

// Where the room check puts the line break, with the cursor on (10, 1) or (10, 2).
TEST(Encoder, RoomCheck) {
  struct Row {
    const char* name;
    stream::Position cursor;
    int line_length;
    std::uint8_t attr;
    Operation op;
    std::string bytes;
  };
  const std::vector<Row> rows = {
      {"black: 66 stays", {10, 1}, 61, 0x07, stream::cursor_move(10, 11), "\x1b[10C"},
      {"black: 67 breaks, column 1 has no restore", {10, 1}, 62, 0x07, stream::cursor_move(10, 11),
       "\x1b[A\r\n\x1b[10C"},
      {"column 2 restores with ESC[1C", {10, 2}, 62, 0x07, stream::cursor_move(10, 12),
       "\x1b[A\r\n\x1b[1C\x1b[10C"},
      {"coloured: 61 stays", {10, 1}, 56, 0x10, stream::cursor_move(10, 11), "\x1b[10C"},
      {"coloured: 62 breaks with a reset", {10, 1}, 57, 0x10, stream::cursor_move(10, 11),
       "\x1b[40m\x1b[A\r\n\x1b[10C"},
      {"character: 66 stays", {10, 1}, 65, 0x07, stream::cell_write(10, 1, 'x', 0x07), "x"},
      {"character: 67 breaks", {10, 1}, 66, 0x07, stream::cell_write(10, 1, 'x', 0x07),
       "\x1b[A\r\nx"},
      {"SGR black to colour takes the reserve: stays", {10, 1}, 53, 0x07,
       stream::cell_write(10, 1, 'x', 0x10), "\x1b[30;44m\x1b[40m\x1b[A\r\n\x1b[44mx"},
      {"SGR black to colour takes the reserve: breaks", {10, 1}, 54, 0x07,
       stream::cell_write(10, 1, 'x', 0x10), "\x1b[A\r\n\x1b[30;44mx"},
      {"SGR colour to black takes the reserve: stays", {10, 1}, 53, 0x10,
       stream::cell_write(10, 1, 'x', 0x07), "\x1b[37;40mx"},
      {"SGR colour to black after a reset keeps its 40", {10, 1}, 54, 0x10,
       stream::cell_write(10, 1, 'x', 0x07), "\x1b[40m\x1b[A\r\n\x1b[37;40mx"},
      {"restoring SGR for 40h", {10, 1}, 61, 0x40, stream::cell_write(10, 1, ' ', 0x40),
       "\x1b[40m\x1b[A\r\n\x1b[41m "},
      {"restoring SGR for 7Fh", {10, 1}, 61, 0x7F, stream::cell_write(10, 1, 'x', 0x7F),
       "\x1b[40m\x1b[A\r\n\x1b[47mx"},
      {"row-end clear needs 3 bytes", {10, 1}, 63, 0x07, stream::row_end_clear(10, 1, 0x07),
       "\x1b[K"},
      {"row-end clear at 64 breaks", {10, 1}, 64, 0x07, stream::row_end_clear(10, 1, 0x07),
       "\x1b[A\r\n\x1b[K"},
      {"line break between the two tokens of one move", {10, 5}, 58, 0x07,
       stream::cursor_move(15, 20), "\x1b[15C\x1b[A\r\n\x1b[19C\x1b[5B"},
      {"line break on the canvas bottom row", {24, 3}, 62, 0x07, stream::cursor_move(24, 13),
       "\x1b[A\r\n\x1b[2C\x1b[10C"},
  };
  for (const Row& r : rows) {
    Encoder e = at(r.cursor, r.line_length, r.attr);
    EXPECT_EQ(step(e, r.op), r.bytes) << r.name;
    EXPECT_LE(e.line_length, console::kLineLimit) << r.name;
  }
}

TEST(Encoder, FirstSgrAfterAJoinHasTheResetForm) {
  Encoder e = at({13, 1}, 10, 0x07);
  step(e, stream::literal_join("\x1b[0m" + kAnchor, {25, 1}, true));
  EXPECT_EQ(e.canvas_top, 3);
  EXPECT_EQ(e.line_length, 17);
  EXPECT_FALSE(e.attr.has_value());
  EXPECT_EQ(step(e, stream::cell_write(25, 1, 'x', 0x7F)), "\x1b[0;1;47mx");
}

TEST(Encoder, LiteralJoinLineLengthRestartsAfterEachLf) {
  Encoder e = at({10, 1}, 30, 0x07);
  step(e, stream::literal_join("abc", {10, 4}, false));
  EXPECT_EQ(e.line_length, 33);
  step(e, stream::literal_join("\r\nxy\r\nabcd", {12, 5}, false));
  EXPECT_EQ(e.line_length, 4);
}

// A join has no room check of its own, but the stream line it finishes stays within 69 bytes:
// when the bytes before its first CR would overflow, a line break comes first.
TEST(Encoder, JoinThatWouldOverflowItsLineTakesALineBreakFirst) {
  const std::string closing = "\x1b[0m\x1b[2J\r\n\x1b[2J\r\n";  // 8 bytes before its CR
  struct Case {
    int line_length;
    std::string expected;
  };
  for (const Case& c : std::vector<Case>{
           {61, closing},                                // 61 + 8 = 69 fits
           {62, "\x1b[A\r\n\x1b[4C" + closing},         // 70 would not
       }) {
    Encoder e = at({13, 5}, c.line_length, 0x08);
    EXPECT_EQ(step(e, stream::literal_join(closing, {3, 1}, false)), c.expected)
        << "line length " << c.line_length;
  }
}

TEST(Encoder, WithoutTheLineLimitNoLineBreakComes) {
  Encoder e = at({10, 1}, 0, 0x07);
  step(e, stream::literal_join("\x1b[2J\r\n\x1b[18C", {2, 19}, false, false));
  std::string credit;
  for (int col = 19; col <= 53; ++col) {
    credit += step(e, stream::cell_write(2, col, 0xC4, col % 2 ? 0x0F : 0x08));
  }
  EXPECT_EQ(credit.find('\n'), std::string::npos);
  EXPECT_GT(e.line_length, 100);
}

TEST(Encoder, RefusesWhatTheCanvasCannotHold) {
  struct Row {
    const char* name;
    Operation op;
    const char* message;
  };
  const std::vector<Row> rows = {
      {"above the canvas", stream::cell_write(1, 5, 'x', 0x07), "outside the canvas (rows 2-24)"},
      {"below the canvas", stream::cursor_move(25, 5), "outside the canvas (rows 2-24)"},
      {"off the screen", stream::row_end_clear(10, 81, 0x07), "outside the screen"},
      {"the bottom-right cell", stream::cell_write(24, 80, 'x', 0x07), "row-end clear"},
      {"blink", stream::cell_write(10, 5, 'x', 0x87), "blink"},
      {"a fake anchor", stream::literal_join("\r\n", {24, 1}, true), "anchor"},
  };
  for (const Row& r : rows) {
    Encoder e = at({10, 1}, 0, 0x07);
    try {
      stream::encode(e, r.op);
      ADD_FAILURE() << r.name << ": no exception";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(r.message), std::string::npos)
          << r.name << ": " << error.what();
    }
  }
  // The canvas's bottom-right cell can be blanked.
  Encoder e = at({10, 1}, 0, 0x07);
  EXPECT_NO_THROW(stream::encode(e, stream::row_end_clear(24, 80, 0x07)));
}

}  // namespace
