// The intro's own stream, formed from the built-in pictures with the default seed, replayed
// phase by phase through the strict console model.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "art/load.h"
#include "console/check.h"
#include "console/console.h"
#include "console/stream_rules.h"
#include "stream/builtin_pictures.h"
#include "stream/ellipse.h"
#include "stream/scenes.h"

namespace {

using stream::Position;

const std::string e = "\x1b[";

struct Intro {
  art::Picture logo, board;
  std::vector<stream::Phase> phases;
  stream::FormedStream formed;
};

const Intro& intro() {
  static const Intro built = [] {
    Intro i;
    i.logo = art::load_picture(stream::builtin_logo(), "logo.ans");
    i.board = art::load_picture(stream::builtin_board(), "board.ans");
    i.phases = stream::scene_phases(i.logo, i.board, stream::kDefaultSeed);
    i.formed = stream::encode_phases(i.phases);
    return i;
  }();
  return built;
}

std::string phase_bytes(int phase) {
  const auto& f = intro().formed;
  std::size_t from = phase == 0 ? 0 : f.phase_ends[phase - 1];
  return f.bytes.substr(from, f.phase_ends[phase] - from);
}

std::vector<std::uint8_t> as_bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Where the cursor stands after the last operation of a phase.
Position after_last(const stream::Phase& phase) {
  const stream::Operation& op = phase.ops.back();
  if (op.kind == stream::OpKind::row_end_clear) return op.cell;
  Position p{op.cell.row, op.cell.col + 1};
  if (p.col > 80) p = {p.row + 1, 1};
  return p;
}

TEST(IntroStream, FitsOneSegmentAndKeepsEveryStreamRule) {
  const std::string& bytes = intro().formed.bytes;
  EXPECT_LE(bytes.size(), 65535u);
  EXPECT_EQ(bytes.find(static_cast<char>(console::kEndMark)), std::string::npos);
  const console::CheckReport report = console::check_stream(as_bytes(bytes));
  EXPECT_TRUE(report.clean()) << report.violations.front().offset << ": "
                              << report.violations.front().rule;

  // Every stream line is at most 69 bytes, CR LF not counted, except the credit's: the line
  // before the last one, which is ESC[0m alone.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t lf; (lf = bytes.find('\n', start)) != std::string::npos; start = lf + 1)
    lines.push_back(bytes.substr(start, lf - 1 - start));
  lines.push_back(bytes.substr(start));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.back(), e + "0m");
  for (std::size_t i = 0; i + 2 < lines.size(); ++i)
    EXPECT_LE(lines[i].size(), 69u) << "stream line " << i + 1;
  EXPECT_EQ(lines[lines.size() - 2].size(), 119u);
}

// Other seeds give other dissolve orders, and so other places where the passes end on their
// stream lines; every one of them must still make a stream that keeps every rule.
TEST(IntroStream, EverySeedMakesAStreamThatKeepsEveryRule) {
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    const auto formed = stream::encode_phases(stream::scene_phases(intro().logo, intro().board, seed));
    const console::CheckReport report = console::check_stream(as_bytes(formed.bytes));
    ASSERT_TRUE(report.clean()) << "seed " << seed << ": offset " << report.violations.front().offset
                                << ": " << report.violations.front().rule;
    ASSERT_LE(formed.bytes.size(), 65535u) << "seed " << seed;
  }
}

// The joins between the phases are the same whatever the pictures; the bytes of the passes
// are the encoder's, and where their line breaks fall is its rules' (checked on every line
// above and in the encoder's own tests).
TEST(IntroStream, BytesAtThePhaseBoundaries) {
  const std::string opening = e + "2J\r\n" + e + "255D" + e + "22B" + e + "255D";
  EXPECT_EQ(phase_bytes(0), opening);

  // A join may follow a line break that the pass before it ends on (a background reset, ESC[A,
  // CR LF, the column restore); the join's own bytes come after it.
  const auto starts_with = [](const std::string& bytes, const std::string& prefix) {
    std::string_view rest = bytes;
    if (rest.starts_with(e + "40m")) rest.remove_prefix(e.size() + 3);
    if (rest.starts_with(e + "A\r\n")) {
      rest.remove_prefix(e.size() + 3);
      std::size_t digits = e.size();
      while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits]))) ++digits;
      if (rest.starts_with(e) && digits > e.size() && digits < rest.size() && rest[digits] == 'C')
        rest.remove_prefix(digits + 1);
    } else {
      rest = bytes;
    }
    return bytes.starts_with(prefix) || rest.starts_with(prefix);
  };
  const std::string into_board =
      e + "0m\r\n" + e + "255D" + e + "22B" + e + "255D" + e + "3A";
  EXPECT_PRED2(starts_with, phase_bytes(3), into_board);
  EXPECT_PRED2(starts_with, phase_bytes(5), e + "12B");
  const std::string into_credit = e + "0m" + e + "2J\r\n" + e + "2J\r\n" + e + "255D" + e +
                                  "18C" + e + "0;1;30m\xFA";
  EXPECT_PRED2(starts_with, phase_bytes(6), into_credit);
  // The stream ends on a complete sequence: no unfinished ESC[2 swallows the DOS prompt.
  EXPECT_EQ(phase_bytes(7), "\r\n" + e + "0m");
}

// The logo's draw writes its cells one each in the centre-out order and nothing else; its
// erase clears (24, 80) first and then covers rows 2-24 in the reverse order, as the console
// sees the stream, whatever the pictures.
TEST(IntroStream, TheLogoIsDrawnCentreOutAndErasedFromTheCorners) {
  const Intro& in = intro();
  console::Console c;
  std::vector<console::Event> events;
  c.on_event = [&events](const console::Event& ev) {
    if (ev.kind == console::EventKind::cell_changed || ev.kind == console::EventKind::cleared)
      events.push_back(ev);
  };
  const std::string& b = in.formed.bytes;
  const auto* data = reinterpret_cast<const std::uint8_t*>(b.data());
  const auto& ends = in.formed.phase_ends;
  console::feed(c, {data, ends[0]});
  events.clear();  // the opening's clear

  std::set<std::pair<int, int>> picture;
  for (const auto& cell : in.logo.cells) picture.insert({cell.row, cell.col});
  std::vector<Position> in_order;
  for (const console::Position& p : stream::ellipse_order())
    if (picture.count({p.row, p.col})) in_order.push_back(p);
  console::feed(c, {data + ends[0], ends[1] - ends[0]});
  std::vector<Position> drawn;
  for (const console::Event& ev : events) {
    EXPECT_EQ(ev.kind, console::EventKind::cell_changed);
    drawn.push_back(ev.pos);
  }
  EXPECT_EQ(drawn, in_order);

  events.clear();
  console::feed(c, {data + ends[1], ends[2] - ends[1]});
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().kind, console::EventKind::cleared);
  EXPECT_EQ(events.front().pos, (Position{24, 80}));
  std::vector<Position> erased;
  for (std::size_t i = 1; i < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, console::EventKind::cell_changed);
    erased.push_back(events[i].pos);
  }
  const std::vector<Position> order = stream::ellipse_order();
  const std::vector<Position> reverse(order.rbegin() + 1, order.rend());
  EXPECT_EQ(erased, reverse);
}

TEST(IntroStream, EachPhaseLeavesItsScreen) {
  const Intro& in = intro();
  console::Console c;
  bool scrolled = false;
  c.on_event = [&scrolled](const console::Event& ev) {
    if (ev.kind == console::EventKind::scrolled) scrolled = true;
  };
  std::size_t at = 0;
  auto play = [&](int phase) {
    const std::string& b = in.formed.bytes;
    console::feed(c, {reinterpret_cast<const std::uint8_t*>(b.data()) + at,
                      in.formed.phase_ends[phase] - at});
    at = in.formed.phase_ends[phase];
  };
  auto draw = [](console::Screen& s, const art::Picture& p) {
    for (const auto& cell : p.cells) s[cell.row - 1][cell.col - 1] = {cell.glyph, cell.attr};
  };
  auto erase = [](console::Screen& s, int top, int bottom) {
    for (int row = top; row <= bottom; ++row)
      for (auto& cell : s[row - 1]) cell = {' ', stream::kEraseAttribute};
  };

  console::Screen expected{};
  play(0);
  EXPECT_EQ(c.screen, expected);
  EXPECT_EQ(c.cursor, (Position{24, 1}));

  play(1);
  draw(expected, in.logo);
  EXPECT_EQ(c.screen, expected) << "the logo";
  EXPECT_EQ(c.cursor, after_last(in.phases[1]));
  EXPECT_EQ(c.attr, in.phases[1].ops.back().attr);

  play(2);
  expected = {};
  erase(expected, 2, 24);
  EXPECT_EQ(c.screen, expected) << "nothing left of the logo";
  EXPECT_EQ(c.cursor, (Position{13, 41}));
  EXPECT_EQ(c.attr, stream::kEraseAttribute);

  play(3);
  draw(expected, in.board);
  EXPECT_EQ(c.screen, expected) << "the board";
  EXPECT_EQ(c.cursor, after_last(in.phases[3]));
  EXPECT_EQ(c.attr, in.phases[3].ops.back().attr);

  play(4);
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(c.screen[11][col - 1].attr, 0x00) << "(12, " << col << ") must stay invisible";
    expected[11][col - 1] = c.screen[11][col - 1];
  }
  EXPECT_EQ(c.screen, expected) << "the hold changes nothing but row 12";
  EXPECT_EQ(c.cursor, (Position{13, 1}));
  EXPECT_EQ(c.attr, 0x00);

  play(5);
  erase(expected, 3, 25);
  EXPECT_EQ(c.screen, expected) << "nothing left of the board";
  EXPECT_EQ(c.cursor, after_last(in.phases[5]));
  EXPECT_EQ(c.attr, stream::kEraseAttribute);

  play(6);
  EXPECT_EQ(c.cursor, (Position{2, 54}));
  EXPECT_EQ(c.attr, stream::kEraseAttribute);
  play(7);
  expected = {};
  const std::string text = "\xFA \xFA\xFA \xC4\xC4 Coded by Kiln [QeX] \xC4\xC4 \xFA\xFA \xFA";
  const std::string colours = "888888888833BBB333883383B3888888888";
  for (std::size_t i = 0; i < text.size(); ++i)
    expected[1][18 + i] = {static_cast<std::uint8_t>(text[i]),
                           static_cast<std::uint8_t>(std::stoi(colours.substr(i, 1), nullptr, 16))};
  EXPECT_EQ(c.screen, expected) << "the credit alone";
  EXPECT_EQ(c.cursor, (Position{3, 1}));
  EXPECT_EQ(c.attr, 0x07);

  console::finish(c);
  EXPECT_TRUE(c.violations.empty());
  EXPECT_FALSE(scrolled);
}

}  // namespace
