// The scene description with small pictures made here: which operations each phase holds, in
// which order, and what the encoded phases leave on a strict console.
#include "stream/scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/attribute.h"
#include "console/console.h"
#include "console/stream_rules.h"
#include "stream/ellipse.h"

namespace {

using stream::OpKind;
using stream::Operation;
using stream::Phase;
using stream::Position;

const std::string kEsc = "\x1b[";

// The eight cells with which the logo's ellipse order begins, and one in its outermost corner.
art::Picture small_logo() {
  art::Picture p;
  p.name = "logo.ans";
  p.cells = {{10, 2, 0xDB, 0x10},  {12, 41, 0xDB, 0x0C}, {13, 38, 0xB1, 0x78},
             {13, 39, 0xB0, 0x78}, {13, 40, 0xB0, 0x78}, {13, 41, 0xDC, 0x07},
             {13, 42, 0xDE, 0x0C}, {13, 43, 0xDF, 0x0C}, {14, 41, 0xB0, 0x78}};
  return p;
}

// A board of 40 cells over rows 4-22, none on row 12.
art::Picture small_board(int cells = 40) {
  // Takes up to 720 cells before a position repeats: rows cycle every 18 cells, columns every 80,
  // and 720 is the least common multiple. The seed test relies on this with 90 cells.
  art::Picture p;
  p.name = "board.ans";
  for (int i = 0; i < cells; ++i) {
    // Rows run 4-21 first, then those from 12 on move down one, giving 4-11 and 13-22. For i = 8
    // the row is 12, moved to 13, and the column is 1 + 56 = 57.
    int row = 4 + i % 18;
    if (row >= 12) ++row;
    p.cells.push_back({row, 1 + (i * 7) % 80, static_cast<std::uint8_t>('A' + i % 26), 0x3F});
  }
  // The loop makes cells in diagonal steps, so this puts them in row-major order.
  std::sort(p.cells.begin(), p.cells.end(), [](const auto& a, const auto& b) {
    return a.row != b.row ? a.row < b.row : a.col < b.col;
  });
  return p;
}

// A hex escape swallows every hex digit after it. The space after the second \xC4 is therefore
// needed: without it the C of "Coded" would become part of the escape.
const std::string kCreditText =
    "\xFA \xFA\xFA \xC4\xC4 Coded by Kiln [QeX] \xC4\xC4 \xFA\xFA \xFA";  // · ·· ── ... ── ·· ·
// One hex digit for each of the 35 characters of kCreditText; the two strings must keep the same
// length, as credit_screen indexes both with one counter.
const std::string kCreditColours = "888888888833BBB333883383B3888888888";  // foreground by column

// Only the credit on row 2, columns 19-53, in its colours on black.
console::Screen credit_screen() {
  console::Screen s{};
  for (std::size_t i = 0; i < kCreditText.size(); ++i) {
    char colour = kCreditColours[i];
    // The screen array counts from 0, so [1][18] is row 2, column 19, and the last character, i =
    // 34, lands in column 53. A digit such as 'B' becomes 11; the high nibble stays 0 for black.
    s[1][18 + i] = {static_cast<std::uint8_t>(kCreditText[i]),
                    static_cast<std::uint8_t>(colour <= '9' ? colour - '0' : colour - 'A' + 10)};
  }
  return s;
}

bool row_major(Position a, Position b) { return a.row != b.row ? a.row < b.row : a.col < b.col; }

// Leaves out cursor moves and raw byte operations. A row_end_clear counts as a cell because the
// erases blank one cell of column 80 with it, and the coverage counts would otherwise be one
// short.
std::vector<Position> cells_of(const std::vector<Operation>& ops, std::size_t from = 0) {
  std::vector<Position> cells;
  for (std::size_t i = from; i < ops.size(); ++i)
    if (ops[i].kind == OpKind::cell_write || ops[i].kind == OpKind::row_end_clear)
      cells.push_back(ops[i].cell);
  return cells;
}

// The other tests pick phases by these positions, such as 3 for scene 2's draw and 5 for its
// erase, so a phase inserted or moved here shifts their indices too.
TEST(ScenePhases, EightPhasesInOrder) {
  const auto phases = stream::scene_phases(small_logo(), small_board(), 1);
  std::vector<std::string> names;
  for (const Phase& p : phases) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"opening", "scene 1 draw", "scene 1 erase",
                                             "scene 2 draw", "hold", "scene 2 erase", "closing",
                                             "end"}));
  const Operation& opening = phases[0].ops.at(0);
  // The clear homes the cursor, the line break moves it to row 2, 22B takes it to row 24, and 255D
  // is cut off at column 1. That gives the (24, 1) expected next.
  EXPECT_EQ(opening.bytes, kEsc + "2J\r\n" + kEsc + "255D" + kEsc + "22B" + kEsc + "255D");
  EXPECT_EQ(opening.cell, (Position{24, 1}));
  EXPECT_TRUE(opening.ends_with_anchor);
}

TEST(ScenePhases, SceneOneDrawsInEllipseOrderAndErasesInReverse) {
  const auto phases = stream::scene_phases(small_logo(), small_board(), 1);
  const std::vector<Position> draw = cells_of(phases[1].ops);
  // The picture lists its cells row by row with (10, 2) first; here that cell comes last, so the
  // order is the ellipse's and not the picture's.
  EXPECT_EQ(draw, (std::vector<Position>{{13, 40}, {13, 41}, {13, 42}, {13, 39}, {13, 43},
                                         {12, 41}, {14, 41}, {13, 38}, {10, 2}}));
  EXPECT_EQ(phases[1].ops[0].glyph, 0xB0);
  EXPECT_EQ(phases[1].ops[0].attr, 0x78);

  const auto& erase = phases[2].ops;
  // One cursor move, then 23 rows of 80 cells, rows 2-24. The erase covers the whole canvas, not
  // just the nine cells that were drawn.
  ASSERT_EQ(erase.size(), 1 + 1840u);
  EXPECT_EQ(erase[0].kind, OpKind::cursor_move);
  EXPECT_EQ(erase[0].cell, (Position{24, 1}));
  EXPECT_EQ(erase[1].kind, OpKind::row_end_clear);
  EXPECT_EQ(erase[1].cell, (Position{24, 80}));
  EXPECT_EQ(stream::kEraseAttribute, 0x08) << "dark grey on black";
  EXPECT_EQ(erase[1].attr, stream::kEraseAttribute);
  const std::vector<Position> ellipse = stream::ellipse_order();
  // The reversed order starts with the ellipse's last cell, (24, 80), which is the one cleared by
  // row_end_clear above.
  EXPECT_EQ(cells_of(erase), std::vector<Position>(ellipse.rbegin(), ellipse.rend()));
  for (std::size_t i = 2; i < erase.size(); ++i) {
    ASSERT_EQ(erase[i].kind, OpKind::cell_write);
    EXPECT_EQ(erase[i].glyph, ' ');
    EXPECT_EQ(erase[i].attr, stream::kEraseAttribute);
  }
}

TEST(ScenePhases, SceneTwoDissolvesWithRowMajorSweeps) {
  const art::Picture board = small_board();
  const auto phases = stream::scene_phases(small_logo(), board, 1);

  const auto& draw = phases[3].ops;
  // This must work from wherever scene 1's erase stops, (13, 41). The line break goes to row 14,
  // and 22B from there is cut off at the bottom row, 25.
  EXPECT_EQ(draw[0].bytes, kEsc + "0m\r\n" + kEsc + "255D" + kEsc + "22B" + kEsc + "255D");
  EXPECT_EQ(draw[0].cell, (Position{25, 1}));
  EXPECT_TRUE(draw[0].ends_with_anchor);
  EXPECT_EQ(draw[1].kind, OpKind::cursor_move);
  EXPECT_EQ(draw[1].cell, (Position{22, 1}));
  std::map<std::pair<int, int>, art::PictureCell> picture;
  for (const auto& c : board.cells) picture[{c.row, c.col}] = c;
  std::vector<Position> drawn = cells_of(draw);
  ASSERT_EQ(drawn.size(), board.cells.size());
  for (std::size_t i = 2; i < draw.size(); ++i) {
    // The lookup throws for a cell that is not in the board. With the equal counts above and the
    // duplicate check below, this shows that each board cell is drawn exactly once.
    const auto& c = picture.at({draw[i].cell.row, draw[i].cell.col});
    EXPECT_EQ(draw[i].glyph, c.glyph);
    EXPECT_EQ(draw[i].attr, c.attr);
  }
  // Of the 40 cells, the last 16 come in row-major order as a final sweep, while the 24 before
  // them must not be sorted.
  EXPECT_TRUE(std::is_sorted(drawn.end() - 16, drawn.end(), row_major));
  EXPECT_FALSE(std::is_sorted(drawn.begin(), drawn.end() - 16, row_major));
  // Sorting brings equal positions together for adjacent_find. It destroys the drawing order, so
  // it has to follow the two order checks.
  std::sort(drawn.begin(), drawn.end(), row_major);
  EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end());

  const auto& erase = phases[5].ops;
  EXPECT_EQ(erase[0].kind, OpKind::cursor_move);
  EXPECT_EQ(erase[0].cell, (Position{25, 1}));
  std::vector<Position> erased = cells_of(erase);
  // 23 rows of 80 cells again, but now rows 3-25, one row lower than scene 1's canvas.
  ASSERT_EQ(erased.size(), 1840u);
  EXPECT_TRUE(std::is_sorted(erased.end() - 48, erased.end(), row_major));
  int clears = 0;
  for (std::size_t i = 1; i < erase.size(); ++i) {
    // The dissolve can reach (25, 80) at any point, so the loop looks for the clear instead of
    // expecting it first. A plain write in that cell would wrap past the bottom row and scroll the
    // screen; a clear leaves the cursor where it is.
    if (erase[i].kind == OpKind::row_end_clear) {
      ++clears;
      EXPECT_EQ(erase[i].cell, (Position{25, 80}));
    } else {
      EXPECT_EQ(erase[i].glyph, ' ');
    }
    EXPECT_EQ(erase[i].attr, stream::kEraseAttribute);
  }
  EXPECT_EQ(clears, 1);
  std::sort(erased.begin(), erased.end(), row_major);
  // With no duplicates, 1840 positions running from (3, 1) to (25, 80) must be every cell of those
  // 23 rows.
  EXPECT_EQ(std::adjacent_find(erased.begin(), erased.end()), erased.end());
  EXPECT_EQ(erased.front(), (Position{3, 1}));
  EXPECT_EQ(erased.back(), (Position{25, 80}));
}

TEST(ScenePhases, DissolveOrdersFollowTheSeedAndAreIndependent) {
  // Both helpers compare positions only, not glyphs or colours. Erase orders of different boards
  // can be compared because the erase covers the same 1840 cells whatever the board holds.
  auto draw_of = [](const art::Picture& board, std::uint32_t seed) {
    return cells_of(stream::scene_phases(small_logo(), board, seed)[3].ops);
  };
  auto erase_of = [](const art::Picture& board, std::uint32_t seed) {
    return cells_of(stream::scene_phases(small_logo(), board, seed)[5].ops);
  };
  EXPECT_EQ(draw_of(small_board(), 5), draw_of(small_board(), 5));
  EXPECT_NE(draw_of(small_board(), 5), draw_of(small_board(), 6));
  EXPECT_NE(erase_of(small_board(), 5), erase_of(small_board(), 6));
  // The erase draws from its own source: a board of another size, which takes other draws
  // for its own dissolve, leaves the erase order as it was.
  EXPECT_EQ(erase_of(small_board(40), 5), erase_of(small_board(90), 5));
}

TEST(ScenePhases, ClosingCreditAndEnd) {
  const auto phases = stream::scene_phases(small_logo(), small_board(), 1);
  const auto& closing = phases[6].ops;
  // Each clear homes the cursor and each line break takes it to row 2. From column 1, 18C then
  // reaches column 19, where the credit starts.
  EXPECT_EQ(closing[0].bytes, kEsc + "0m" + kEsc + "2J\r\n" + kEsc + "2J\r\n" + kEsc + "255D" +
                                  kEsc + "18C");
  EXPECT_EQ(closing[0].cell, (Position{2, 19}));
  EXPECT_FALSE(closing[0].line_limit);
  ASSERT_EQ(closing.size(), 1 + 35u);
  std::string text;
  std::string colours;
  for (std::size_t i = 1; i < closing.size(); ++i) {
    EXPECT_EQ(closing[i].cell, (Position{2, 18 + static_cast<int>(i)}));
    text += static_cast<char>(closing[i].glyph);
    // Turns the attribute back into the digit used in kCreditColours, the reverse of
    // credit_screen: 0x0B gives 'B'.
    colours += "0123456789ABCDEF"[console::glyph_colour(closing[i].attr)];
    EXPECT_EQ(closing[i].attr >> 4, 0);  // on black
  }
  EXPECT_EQ(text, kCreditText);
  EXPECT_EQ(colours, kCreditColours);
  // The stream ends on a complete sequence, so the prompt after it keeps its first character.
  EXPECT_EQ(phases[7].ops.at(0).bytes, "\r\n" + kEsc + "0m");
  // The credit ends with the cursor on row 2, so the line break lands on row 3, column 1.
  EXPECT_EQ(phases[7].ops.at(0).cell, (Position{3, 1}));
}

TEST(ScenePhases, PicturesThatBreakTheirSceneAreRefused) {
  struct Case {
    bool logo;  // which picture gets the cell
    art::PictureCell cell;
  };
  const std::vector<Case> cases = {
      {true, {1, 5, 'x', 0x07}},    // above the logo's canvas
      {true, {24, 80, 'x', 0x07}},  // the logo's ESC[K cell
      {false, {2, 5, 'x', 0x07}},   // above the board's canvas
      {false, {12, 7, 'x', 0x07}},  // the hold's row
  };
  for (const Case& c : cases) {
    // Fresh copies for each case, so that only the one added cell can cause the exception.
    art::Picture logo = small_logo(), board = small_board();
    (c.logo ? logo : board).cells.push_back(c.cell);
    EXPECT_THROW(stream::scene_phases(logo, board, 1), art::ArtError)
        << (c.logo ? "logo" : "board") << " (" << c.cell.row << ", " << c.cell.col << ")";
  }
}

// --- Encoded ---------------------------------------------------------------------------------

struct Replay {
  console::Console console;
  // Set only by the handler that EachPhaseLeavesTheScreenItShould installs; touches_of_phase
  // installs another one and leaves it false.
  bool scrolled = false;
};

// Plays the half-open range [from, to). Callers must keep from <= to <= bytes.size(), since the
// length is an unsigned difference.
void feed(Replay& r, const std::string& bytes, std::size_t from, std::size_t to) {
  console::feed(r.console, {reinterpret_cast<const std::uint8_t*>(bytes.data()) + from, to - from});
}

// What the console is asked to do while one phase plays: each cell write and clear, in order.
struct Touch {
  console::EventKind kind;
  Position pos;
  console::Cell cell;  // the cell as the event left it
  friend bool operator==(const Touch&, const Touch&) = default;
};

// Needs phase >= 1, because the phase's bytes start at the end offset of the one before it.
std::vector<Touch> touches_of_phase(const stream::FormedStream& formed, int phase) {
  Replay r;
  // Earlier phases play before the handler is set, so the console has the right screen, cursor and
  // attribute but none of their events are recorded.
  feed(r, formed.bytes, 0, formed.phase_ends[phase - 1]);
  std::vector<Touch> touches;
  // The cell is copied at the moment of the event, because a later write may replace it: the hold
  // writes row 12 six times over.
  r.console.on_event = [&](const console::Event& ev) {
    if (ev.kind == console::EventKind::cell_changed || ev.kind == console::EventKind::cleared)
      touches.push_back({ev.kind, ev.pos, console::cell_at(r.console, ev.pos)});
  };
  feed(r, formed.bytes, formed.phase_ends[phase - 1], formed.phase_ends[phase]);
  return touches;
}

TEST(EncodedScenes, SceneOneEraseStartsInTheCornersAndEndsAtTheCentre) {
  const stream::FormedStream formed =
      stream::encode_phases(stream::scene_phases(small_logo(), small_board(), 1));
  const std::vector<Touch> touches = touches_of_phase(formed, 2);
  ASSERT_EQ(touches.size(), 1840u);
  EXPECT_EQ(touches[0], (Touch{console::EventKind::cleared, {24, 80}, {' ', stream::kEraseAttribute}}));
  std::vector<Position> writes;
  for (std::size_t i = 1; i < touches.size(); ++i) {
    ASSERT_EQ(touches[i].kind, console::EventKind::cell_changed) << "touch " << i;
    EXPECT_EQ(touches[i].cell, (console::Cell{' ', stream::kEraseAttribute})) << "touch " << i;
    writes.push_back(touches[i].pos);
  }
  // The corners go first, with the bottom row ahead of the top one: row 24, then 2, 23 and 3. (24,
  // 80) is absent because it was the clear.
  const std::vector<Position> first = {{24, 2}, {24, 1},  {2, 80}, {2, 2},  {2, 1},
                                       {23, 80}, {23, 2}, {23, 1}, {3, 80}, {3, 2},
                                       {3, 1},  {22, 1},  {4, 1}};
  // The first five cells of scene 1's draw, backwards.
  const std::vector<Position> last = {{13, 43}, {13, 39}, {13, 42}, {13, 41}, {13, 40}};
  EXPECT_EQ(std::vector<Position>(writes.begin(), writes.begin() + 13), first);
  EXPECT_EQ(std::vector<Position>(writes.end() - 5, writes.end()), last);
}

// The hold spends output time and shows nothing: 506 writes, all black on black on row 12, in
// six runs across the row, each ending in rewrites of its last cell.
TEST(EncodedScenes, HoldWritesSixInvisiblePassesOverRowTwelve) {
  const stream::FormedStream formed =
      stream::encode_phases(stream::scene_phases(small_logo(), small_board(), 1));
  const std::vector<Touch> touches = touches_of_phase(formed, 4);
  // Six runs of 80 columns make 480 writes, and the 26 rewrites of column 80 make 506. A rewrite
  // counts although it leaves the cell as it was.
  ASSERT_EQ(touches.size(), 506u);
  int runs = 0, rewrites = 0;
  for (std::size_t i = 0; i < touches.size(); ++i) {
    const Touch& t = touches[i];
    ASSERT_EQ(t.kind, console::EventKind::cell_changed) << "write " << i;
    ASSERT_EQ(t.pos.row, 12) << "write " << i;
    EXPECT_EQ(t.cell.attr, 0x00) << "write " << i;
    EXPECT_NE(t.cell.glyph, ' ') << "write " << i;
    // A run's first write may change the glyph, so it is not compared with the write before it.
    // Skipping it also keeps touches[i - 1] in range for the very first write.
    if (t.pos.col == 1) {
      ++runs;
      continue;
    }
    // Within a run each write takes the next column in the run's glyph; after column 80 only
    // (12, 80) is written again, until the next run starts.
    const Touch& before = touches[i - 1];
    EXPECT_EQ(t.cell.glyph, before.cell.glyph) << "write " << i;
    if (t.pos.col == 80 && before.pos.col == 80)
      ++rewrites;
    else
      EXPECT_EQ(t.pos.col, before.pos.col + 1) << "write " << i;
  }
  EXPECT_EQ(runs, 6);
  EXPECT_EQ(rewrites, 26);
  EXPECT_EQ(touches.front().pos, (Position{12, 1}));
  EXPECT_EQ(touches.back().pos, (Position{12, 80}));
}

TEST(EncodedScenes, OpeningBytesAndFirstCellWrites) {
  const auto phases = stream::scene_phases(small_logo(), small_board(), 1);
  const stream::FormedStream formed = stream::encode_phases(phases);
  const std::string e = kEsc;
  // After the opening, 39C and 11A lead from (24, 1) to (13, 40). Only changed attributes are
  // sent: bold stays set after 1;31m, so a later 30;47m gives 0x78 again. Where ESC[A and a line
  // break appear, the cursor goes up one row and comes back down to column 1 of the same row; 38C
  // then returns it to column 39. This breaks the stream's line without losing the cell to be
  // drawn next.
  const std::string expected = e + "2J\r\n" + e + "255D" + e + "22B" + e + "255D" +  //
                               e + "39C" + e + "11A" + e + "0;1;30;47m\xB0" +        //
                               e + "0m\xDC" + e + "1;31m\xDE" + e + "4D" +           //
                               e + "A\r\n" + e + "38C" + e + "30;47m\xB0" +          //
                               e + "3C" + e + "31;40m\xDF" + e + "3D" + e + "1A\xDB" +
                               e + "1D" + e + "2B" + e + "30;47m\xB0" + e + "4D" + e + "1A" +
                               e + "40m" + e + "A\r\n" + e + "37C" + e + "47m\xB1";
  EXPECT_EQ(formed.bytes.substr(0, expected.size()), expected);
}

TEST(EncodedScenes, EachPhaseLeavesTheScreenItShould) {
  const art::Picture logo = small_logo();
  const art::Picture board = small_board();
  const auto phases = stream::scene_phases(logo, board, 1);
  const stream::FormedStream formed = stream::encode_phases(phases);
  ASSERT_EQ(formed.phase_ends.size(), 8u);
  ASSERT_EQ(formed.phase_ends.back(), formed.bytes.size());
  EXPECT_EQ(formed.bytes.find(static_cast<char>(console::kEndMark)), std::string::npos);

  Replay r;
  r.console.on_event = [&r](const console::Event& ev) {
    if (ev.kind == console::EventKind::scrolled) r.scrolled = true;
  };
  auto screen_with = [](const art::Picture& p) {
    console::Screen s{};
    for (const auto& c : p.cells) s[c.row - 1][c.col - 1] = {c.glyph, c.attr};
    return s;
  };
  auto blank_rows = [](int top, int bottom) {
    console::Screen s{};
    for (int row = top; row <= bottom; ++row)
      for (auto& c : s[row - 1]) c = {' ', stream::kEraseAttribute};
    return s;
  };
  // Offset of the first byte not yet played. The phases share one console and must be played in
  // order from 0, each checked against what the earlier ones left.
  std::size_t at = 0;
  auto play = [&](int phase) {
    feed(r, formed.bytes, at, formed.phase_ends[phase]);
    at = formed.phase_ends[phase];
  };

  play(0);
  EXPECT_EQ(r.console.screen, console::Screen{});
  EXPECT_EQ(r.console.cursor, (Position{24, 1}));
  play(1);
  EXPECT_EQ(r.console.screen, screen_with(logo));
  EXPECT_EQ(r.console.cursor, (Position{10, 3}));  // past (10, 2), the last cell drawn
  // The attribute of (10, 2), still active after the last write.
  EXPECT_EQ(r.console.attr, 0x10);
  play(2);
  EXPECT_EQ(r.console.screen, blank_rows(2, 24));
  // The erase ends by writing (13, 40), which leaves the cursor one column on.
  EXPECT_EQ(r.console.cursor, (Position{13, 41}));
  EXPECT_EQ(r.console.attr, stream::kEraseAttribute);
  play(3);
  console::Screen shown = blank_rows(2, 24);
  for (const auto& c : board.cells) shown[c.row - 1][c.col - 1] = {c.glyph, c.attr};
  EXPECT_EQ(r.console.screen, shown);
  play(4);
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(r.console.screen[11][col - 1].attr, 0x00);
    // The hold's glyphs are taken over from the console once their attribute is known to be black
    // on black. The full comparison below then shows that nothing outside row 12 changed.
    shown[11][col - 1] = r.console.screen[11][col - 1];
  }
  EXPECT_EQ(r.console.screen, shown);
  // The last write, in column 80 of row 12, wraps to the next row.
  EXPECT_EQ(r.console.cursor, (Position{13, 1}));
  EXPECT_EQ(r.console.attr, 0x00);
  play(5);
  console::Screen after_erase = blank_rows(3, 25);
  after_erase[1] = shown[1];  // row 2 keeps what scene 1's erase left
  EXPECT_EQ(r.console.screen, after_erase);
  EXPECT_EQ(r.console.attr, stream::kEraseAttribute);
  play(6);
  const console::Screen credit = credit_screen();
  EXPECT_EQ(r.console.screen, credit);
  // Column 19 plus 35 characters.
  EXPECT_EQ(r.console.cursor, (Position{2, 54}));
  // The credit's last character has colour 8 on black, the same value as the erase attribute.
  EXPECT_EQ(r.console.attr, stream::kEraseAttribute);
  play(7);
  EXPECT_EQ(r.console.screen, credit);
  EXPECT_EQ(r.console.cursor, (Position{3, 1}));
  EXPECT_EQ(r.console.attr, 0x07);
  console::finish(r.console);
  EXPECT_TRUE(r.console.violations.empty());
  EXPECT_FALSE(r.scrolled);
}

}  // namespace
