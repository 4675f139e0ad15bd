// The two built-in pictures: where their cells lie, what each row holds, and their SAUCE.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "art/load.h"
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

// Each row of the logo keeps its role; where inside its region a role draws is the artist's.
TEST(LogoPicture, EachRowKeepsItsRole) {
  const Loaded logo("logo.ans");
  EXPECT_NO_THROW(stream::check_picture(logo.picture, stream::Scene::logo));

  for (int r = 1; r <= 25; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    const std::vector<PictureCell> cells = logo.row(r);
    const Span s = span_of(cells);
    if (r == 9) {
      // the tops of a few letters, in shades and half blocks
      ASSERT_FALSE(cells.empty());
      EXPECT_GE(s.first, 23);
      EXPECT_LE(s.last, 51);
      EXPECT_TRUE(all_of(cells, [](auto& c) { return in(kShades, c.glyph) || in(kBlocks, c.glyph); }));
    } else if (r >= 10 && r <= 15) {
      // block lettering on the full-width band: every cell of columns 2-79 is drawn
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
      // the band's colour shows on the row, and so does a letter's body
      EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [&](auto& c) {
        return background(c.attr) == band || (c.glyph == 0xDB && (c.attr & 7) == band);
      }));
    } else if (r == 16) {
      // the shadow line
      ASSERT_FALSE(cells.empty());
      EXPECT_GE(s.first, 28);
      EXPECT_LE(s.last, 50);
      EXPECT_TRUE(all_of(cells, [](auto& c) { return c.glyph == 0xDF && c.attr == 0x07; }));
    } else if (r == 17) {
      // the signature
      EXPECT_GE(s.first, 32);
      EXPECT_LE(s.last, 43);
      EXPECT_TRUE(all_of(cells, [](auto& c) { return c.attr == 0x08; }));
      const std::string text = logo.text(17);
      EXPECT_NE(text.find("Kiln"), std::string::npos) << text;
      EXPECT_NE(text.find("[QeX]"), std::string::npos) << text;
    } else {
      EXPECT_TRUE(cells.empty());
    }
  }
  // The letter bodies are shaded: the word shows B0h-B2h in 78h.
  EXPECT_TRUE(std::any_of(logo.picture.cells.begin(), logo.picture.cells.end(),
                          [](auto& c) { return in(kShades, c.glyph) && c.attr == 0x78; }));
}

// Each row of the board keeps its role; the name may keep a margin, and the texts sit where
// their rows allow.
TEST(BoardPicture, EachRowKeepsItsRole) {
  const Loaded board("board.ans");
  EXPECT_NO_THROW(stream::check_picture(board.picture, stream::Scene::board));

  // The name, eight rows high: shades on cyan, the cyan edge, white on light grey.
  for (int r = 4; r <= 11; ++r) {
    SCOPED_TRACE("name row " + std::to_string(r));
    const std::vector<PictureCell> cells = board.row(r);
    EXPECT_FALSE(cells.empty());
    EXPECT_TRUE(all_of(cells, [r](auto& c) {
      if (r <= 6) return in(kShades, c.glyph) && c.attr == 0x38;
      if (r == 7) return c.glyph == 0xDF && c.attr == 0x03;
      return (in(kShades, c.glyph) && c.attr == 0x7F) || (in(kBlocks, c.glyph) && c.attr == 0x0F);
    }));
  }

  for (int r : {1, 2, 3, 12, 13, 17, 19, 23, 24, 25}) EXPECT_TRUE(board.row(r).empty()) << "row " << r;

  // Three lines of facts inside columns 9-72, with white dots between them.
  for (int r = 14; r <= 16; ++r) {
    SCOPED_TRACE("facts row " + std::to_string(r));
    const std::vector<PictureCell> cells = board.row(r);
    ASSERT_FALSE(cells.empty());
    EXPECT_GE(span_of(cells).first, 9);
    EXPECT_LE(span_of(cells).last, 72);
    EXPECT_TRUE(all_of(cells, [](auto& c) { return c.glyph == 0xFA ? c.attr == 0x0F : c.attr == 0x07; }));
    EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [](auto& c) { return c.glyph == 0xFA; }));
  }

  // The motto, in quotes.
  const std::vector<PictureCell> motto = board.row(18);
  ASSERT_FALSE(motto.empty());
  EXPECT_TRUE(all_of(motto, [](auto& c) { return c.glyph == '"' ? c.attr == 0x0B : c.attr == 0x03; }));
  EXPECT_EQ(motto.front().glyph, '"');
  EXPECT_EQ(motto.back().glyph, '"');

  // Two rules across all 80 columns around the producer line.
  for (int r : {20, 22}) {
    const std::vector<PictureCell> rule = board.row(r);
    EXPECT_EQ(rule.size(), 80u) << "row " << r;
    EXPECT_TRUE(all_of(rule, [](auto& c) { return c.glyph == 0xC4 && c.attr == 0x08; }));
  }
  const std::vector<PictureCell> producer = board.row(21);
  ASSERT_FALSE(producer.empty());
  EXPECT_TRUE(all_of(producer, [](auto& c) { return c.attr == 0x08; }));
  const std::string line = board.text(21);
  EXPECT_NE(line.find("Kiln"), std::string::npos) << line;
  EXPECT_NE(line.find("[QeX"), std::string::npos) << line;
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
