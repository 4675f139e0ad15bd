// The two built-in pictures: where their cells lie, what each row holds, and their SAUCE.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "art/load.h"
#include "stream/ellipse.h"
#include "stream/picture_rules.h"

namespace {

using art::PictureCell;

const std::string kStream = std::string(ANSINTRO_SOURCE_DIR) + "/stream/";

struct Loaded {
  art::Picture picture;
  std::map<std::pair<int, int>, PictureCell> at;

  explicit Loaded(const std::string& file) : picture(art::load_picture_file(kStream + file)) {
    for (const PictureCell& c : picture.cells) at[{c.row, c.col}] = c;
  }
  std::vector<PictureCell> row(int r) const {
    std::vector<PictureCell> out;
    for (const PictureCell& c : picture.cells)
      if (c.row == r) out.push_back(c);
    return out;
  }
  // The row's text from its first to its last cell, blanks as spaces.
  std::string text(int r) const {
    const std::vector<PictureCell> cells = row(r);
    if (cells.empty()) return {};
    std::string s;
    for (int c = cells.front().col; c <= cells.back().col; ++c) {
      auto it = at.find({r, c});
      s += it == at.end() ? ' ' : static_cast<char>(it->second.glyph);
    }
    return s;
  }
};

struct Span {
  int first, last;
  std::size_t cells;
};
Span span_of(const std::vector<PictureCell>& cells) {
  if (cells.empty()) return {0, 0, 0};
  return {cells.front().col, cells.back().col, cells.size()};
}

bool all_of(const std::vector<PictureCell>& cells, const std::function<bool(const PictureCell&)>& f) {
  return std::all_of(cells.begin(), cells.end(), f);
}

int background(std::uint8_t attr) { return (attr >> 4) & 7; }

const std::set<std::uint8_t> kShades = {0xB0, 0xB1, 0xB2};
const std::set<std::uint8_t> kBlocks = {0xDB, 0xDC, 0xDD, 0xDE, 0xDF};
bool in(const std::set<std::uint8_t>& s, std::uint8_t g) { return s.count(g) > 0; }

TEST(LogoPicture, RowsAndSpansOfEachRole) {
  const Loaded logo("logo.ans");
  EXPECT_NO_THROW(stream::check_picture(logo.picture, stream::Scene::logo));
  EXPECT_EQ(logo.picture.cells.size(), 515u);
  const std::size_t coloured_spaces = std::count_if(
      logo.picture.cells.begin(), logo.picture.cells.end(), [](const PictureCell& c) { return c.glyph == 0x20; });
  EXPECT_EQ(coloured_spaces, 56u);

  for (int r = 1; r <= 25; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    const std::vector<PictureCell> cells = logo.row(r);
    const Span s = span_of(cells);
    if (r == 9) {
      // the tops of the letters
      EXPECT_EQ(s.first, 23);
      EXPECT_EQ(s.last, 51);
      EXPECT_TRUE(all_of(cells, [](auto& c) { return in(kShades, c.glyph) || in(kBlocks, c.glyph); }));
    } else if (r >= 10 && r <= 15) {
      // the full-width band: every cell of columns 2-79 is drawn
      EXPECT_EQ(s.first, 2);
      EXPECT_EQ(s.last, 79);
      EXPECT_EQ(s.cells, 78u);
      const int band = (r == 12 || r == 13) ? 4 : 1;  // red or blue
      EXPECT_TRUE(all_of(cells, [&](auto& c) {
        if (in(kShades, c.glyph)) return c.attr == 0x78;  // letter bodies
        if (c.glyph == 0x20) return background(c.attr) == band;
        return in(kBlocks, c.glyph) && (background(c.attr) == band || background(c.attr) == 0 ||
                                        c.attr == 0x78);
      }));
    } else if (r == 16) {
      // the shadow line
      EXPECT_EQ(s.first, 28);
      EXPECT_EQ(s.last, 50);
      EXPECT_TRUE(all_of(cells, [](auto& c) { return c.glyph == 0xDF && c.attr == 0x07; }));
    } else if (r == 17) {
      // the signature
      EXPECT_EQ(s.first, 32);
      EXPECT_EQ(s.last, 43);
      EXPECT_TRUE(all_of(cells, [](auto& c) { return c.attr == 0x08; }));
      const std::string text = logo.text(17);
      EXPECT_NE(text.find("Kiln"), std::string::npos) << text;
      EXPECT_NE(text.find("[QeX]"), std::string::npos) << text;
    } else {
      EXPECT_TRUE(cells.empty());
    }
  }
}

TEST(LogoPicture, KeepsTheCellsTheStreamOpensAndEndsWith) {
  const Loaded logo("logo.ans");
  struct Want {
    int row, col;
    std::uint8_t glyph, attr;
  };
  const Want cells[] = {
      {13, 40, 0xB0, 0x78}, {13, 41, 0xDC, 0x07}, {13, 42, 0xDE, 0x0C}, {13, 39, 0xB0, 0x78},
      {13, 43, 0xDF, 0x0C}, {12, 41, 0xDB, 0x0C}, {14, 41, 0xB0, 0x78}, {13, 38, 0xB1, 0x78},
      {13, 31, 0xB1, 0x78}, {13, 51, 0xDE, 0x08}, {10, 2, 0xDB, 0x10},
  };
  for (const Want& w : cells) {
    SCOPED_TRACE("(" + std::to_string(w.row) + ", " + std::to_string(w.col) + ")");
    auto it = logo.at.find({w.row, w.col});
    ASSERT_NE(it, logo.at.end());
    EXPECT_EQ(it->second.glyph, w.glyph);
    EXPECT_EQ(it->second.attr, w.attr);
  }
  // In the centre-out order the draw starts with the first eight of these, one after another,
  // writes (13, 51) straight after (13, 31), and ends with (10, 2).
  std::vector<std::pair<int, int>> drawn;
  for (const console::Position& p : stream::ellipse_order())
    if (logo.at.count({p.row, p.col})) drawn.emplace_back(p.row, p.col);
  ASSERT_EQ(drawn.size(), logo.picture.cells.size());
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(drawn[i], std::pair(cells[i].row, cells[i].col)) << i;
  const auto after_31 = std::find(drawn.begin(), drawn.end(), std::pair{13, 31}) + 1;
  ASSERT_NE(after_31, drawn.end());
  EXPECT_EQ(*after_31, std::pair(13, 51));
  EXPECT_EQ(drawn.back(), std::pair(10, 2));
}

TEST(BoardPicture, RowsAndSpansOfEachRole) {
  const Loaded board("board.ans");
  EXPECT_NO_THROW(stream::check_picture(board.picture, stream::Scene::board));
  EXPECT_EQ(board.picture.cells.size(), 744u);

  for (int r = 4; r <= 11; ++r) {
    SCOPED_TRACE("name row " + std::to_string(r));
    const std::vector<PictureCell> cells = board.row(r);
    const Span s = span_of(cells);
    EXPECT_GE(s.first, 1);
    EXPECT_LE(s.last, 80);
    EXPECT_TRUE(all_of(cells, [r](auto& c) {
      if (r <= 6) return in(kShades, c.glyph) && c.attr == 0x38;
      if (r == 7) return c.glyph == 0xDF && c.attr == 0x03;
      return (in(kShades, c.glyph) && c.attr == 0x7F) || (in(kBlocks, c.glyph) && c.attr == 0x0F);
    }));
  }
  // The name fills the width: some of its rows start in column 1 and some end in column 80.
  int first = 80, last = 1;
  for (int r = 4; r <= 11; ++r) {
    first = std::min(first, span_of(board.row(r)).first);
    last = std::max(last, span_of(board.row(r)).last);
  }
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 80);

  for (int r : {1, 2, 3, 12, 13, 17, 19, 23, 24, 25}) EXPECT_TRUE(board.row(r).empty()) << "row " << r;

  // Three centred lines of facts; the widest spans columns 9-72.
  int widest_first = 80, widest_last = 1;
  for (int r = 14; r <= 16; ++r) {
    SCOPED_TRACE("facts row " + std::to_string(r));
    const std::vector<PictureCell> cells = board.row(r);
    const Span s = span_of(cells);
    EXPECT_LE(std::abs((s.first - 1) - (80 - s.last)), 1);
    widest_first = std::min(widest_first, s.first);
    widest_last = std::max(widest_last, s.last);
    EXPECT_TRUE(all_of(cells, [](auto& c) { return c.glyph == 0xFA ? c.attr == 0x0F : c.attr == 0x07; }));
    EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [](auto& c) { return c.glyph == 0xFA; }));
  }
  EXPECT_EQ(widest_first, 9);
  EXPECT_EQ(widest_last, 72);
  const std::string facts = board.text(14) + board.text(15) + board.text(16);
  EXPECT_NE(facts.find("555"), std::string::npos);

  // The motto, in quotes.
  const std::vector<PictureCell> motto = board.row(18);
  EXPECT_EQ(span_of(motto).first, 17);
  EXPECT_EQ(span_of(motto).last, 63);
  EXPECT_TRUE(all_of(motto, [](auto& c) { return c.glyph == '"' ? c.attr == 0x0B : c.attr == 0x03; }));
  EXPECT_EQ(motto.front().glyph, '"');
  EXPECT_EQ(motto.back().glyph, '"');

  // Two rules around the producer line.
  for (int r : {20, 22}) {
    const std::vector<PictureCell> rule = board.row(r);
    EXPECT_EQ(rule.size(), 80u) << "row " << r;
    EXPECT_TRUE(all_of(rule, [](auto& c) { return c.glyph == 0xC4 && c.attr == 0x08; }));
  }
  const std::vector<PictureCell> producer = board.row(21);
  EXPECT_EQ(span_of(producer).first, 26);
  EXPECT_EQ(span_of(producer).last, 52);
  EXPECT_TRUE(all_of(producer, [](auto& c) { return c.attr == 0x08; }));
  const std::string line = board.text(21);
  EXPECT_NE(line.find("Kiln"), std::string::npos) << line;
  const std::size_t tag = line.find("[QeX '");
  ASSERT_NE(tag, std::string::npos) << line;
  ASSERT_GE(line.size(), tag + 9);
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[tag + 6])));
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[tag + 7])));
  EXPECT_EQ(line[tag + 8], ']');
}

TEST(Pictures, CarryAnAnsiSauceRecordSignedByKilnOfQeX) {
  for (const char* file : {"logo.ans", "board.ans"}) {
    SCOPED_TRACE(file);
    const art::Picture p = art::load_picture_file(kStream + file);
    ASSERT_TRUE(p.sauce.has_value());
    EXPECT_FALSE(p.sauce->title.empty());
    EXPECT_EQ(p.sauce->author, "Kiln");
    EXPECT_EQ(p.sauce->group, "QeX");
    EXPECT_EQ(p.sauce->date, "19940611");
    EXPECT_EQ(p.sauce->data_type, 1);
    EXPECT_EQ(p.sauce->file_type, 1);
    EXPECT_EQ(p.sauce->tinfo1, 80);
    EXPECT_EQ(p.sauce->tinfo2, 25);
    EXPECT_EQ(p.sauce->flags & 1, 0);  // blinking, not iCE colour
  }
}

}  // namespace
