// Reading ANSI art: the sequences art editors write, the SAUCE record, and art that cannot be
// read. Whether a picture suits its scene is tests/picture_rules_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "art/load.h"
#include "io/error.h"

namespace {

const std::string kFixtures = std::string(ANSINTRO_SOURCE_DIR) + "/tests/fixtures/art/";

struct Expected {
  int row, col;
  std::uint8_t glyph, attr;
};

TEST(ArtImport, EditorSequencesLandWhereADosDriverPutsThem) {
  // Absolute moves (H and f), save and restore, reverse, bold and blink on and off, default
  // colours; bytes after the SUB (the SAUCE record's text) are never drawn.
  const art::Picture p = art::load_picture_file(kFixtures + "editor.ans");
  const std::vector<Expected> expected = {
      {1, 1, 'K', 0x07},  {1, 2, ' ', 0x77},  {5, 10, 'A', 0x0C}, {5, 11, 'E', 0x04},
      {5, 12, 'F', 0x84}, {5, 13, 'G', 0x04}, {5, 14, 'H', 0x17}, {5, 15, 'I', 0x07},
      {5, 16, 'J', 0x07}, {20, 1, 'B', 0x48}, {20, 2, 'C', 0x0C}, {20, 3, 'D', 0x04},
  };
  ASSERT_EQ(p.cells.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("cell " + std::to_string(i));
    EXPECT_EQ(p.cells[i].row, expected[i].row);
    EXPECT_EQ(p.cells[i].col, expected[i].col);
    EXPECT_EQ(p.cells[i].glyph, expected[i].glyph);
    EXPECT_EQ(p.cells[i].attr, expected[i].attr);
  }
}

TEST(ArtImport, SauceRecordAndCommentBlock) {
  const art::Picture p = art::load_picture_file(kFixtures + "editor.ans");
  ASSERT_TRUE(p.sauce.has_value());
  EXPECT_EQ(p.sauce->title, "Editor test");
  EXPECT_EQ(p.sauce->author, "Tester");
  EXPECT_EQ(p.sauce->group, "Lab");
  EXPECT_EQ(p.sauce->date, "19950102");
  EXPECT_EQ(p.sauce->comments, (std::vector<std::string>{"first comment line", "second line"}));
  EXPECT_EQ(p.sauce->tinfo1, 80);
  EXPECT_EQ(p.sauce->tinfo2, 25);
  EXPECT_EQ(p.sauce->flags, 1);
}

TEST(ArtImport, ArtWithoutSauceHasNoRecord) {
  const std::string bytes = "\x1b[2J\x1b[3;4HZ";
  const art::Picture p = art::load_picture(
      {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, "plain.ans");
  EXPECT_FALSE(p.sauce.has_value());
  ASSERT_EQ(p.cells.size(), 1u);
  EXPECT_EQ(p.cells[0].row, 3);
  EXPECT_EQ(p.cells[0].col, 4);
}

// The glyphs of rows 1..n as text, a blank cell as a space, each row cut after its last glyph.
std::vector<std::string> glyph_rows(const art::Picture& p, int n) {
  std::vector<std::string> rows(static_cast<std::size_t>(n));
  for (const art::PictureCell& c : p.cells) {
    if (c.row > n) continue;
    std::string& row = rows[static_cast<std::size_t>(c.row - 1)];
    if (row.size() < static_cast<std::size_t>(c.col)) row.resize(static_cast<std::size_t>(c.col), ' ');
    row[static_cast<std::size_t>(c.col - 1)] = static_cast<char>(c.glyph);
  }
  return rows;
}

int attr_at(const art::Picture& p, int row, int col) {
  for (const art::PictureCell& c : p.cells)
    if (c.row == row && c.col == col) return c.attr;
  return -1;
}

// Files as editors and BBS packages store them, each read as art tools read it.
TEST(ArtImport, ReadsFilesAsArtToolsDo) {
  struct AttrAt {
    int row, col, attr;
  };
  struct Case {
    const char* file;
    std::vector<std::string> rows;  // from row 1
    std::vector<AttrAt> attrs;
  };
  const std::vector<Case> cases = {
      // LF-only line ends start each line at column 1, not in the column the last one ended.
      {"bare_lf.ans", {"[M] Messages", "[F] Files", "", "Bye"}, {{1, 1, 0x0B}, {1, 5, 0x07}, {4, 1, 0x06}}},
      // 06h is the spade, NUL a blank, the rest arrows and triangles; nothing shifts left.
      {"control_glyphs.ans", {"\x06 \x05\x10\x11\x18\x19\x1e\x1f\x01\x16"}, {{1, 1, 0x0F}, {1, 6, 0x0A}}},
      // TAB moves to columns 9, 17, 25 and writes nothing.
      {"tab.ans", {"NAME    SIZE    DATE", "A.ZIP           1996", "        long-name.txt   9"}, {}},
      // The record and its comment block are metadata, though no SUB stands before them.
      {"sauce_no_sub.ans", {"Hi!", ""}, {{1, 1, 0x0C}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const art::Picture p = art::load_picture_file(kFixtures + c.file);
    EXPECT_EQ(glyph_rows(p, static_cast<int>(c.rows.size())), c.rows);
    for (const AttrAt& a : c.attrs) EXPECT_EQ(attr_at(p, a.row, a.col), a.attr) << a.row << "," << a.col;
  }
  const art::Picture no_sub = art::load_picture_file(kFixtures + "sauce_no_sub.ans");
  ASSERT_TRUE(no_sub.sauce.has_value());
  EXPECT_EQ(no_sub.sauce->title, "No SUB");
  EXPECT_EQ(no_sub.sauce->comments, std::vector<std::string>{"drawn for the test"});
  EXPECT_EQ(no_sub.cells.size(), 3u);
}

TEST(ArtImport, UnreadableArtIsRefusedWithFileAndPlace) {
  struct BadArt {
    const char* file;
    const char* message;  // after "<path>: "
  };
  const std::vector<BadArt> cases = {
      {"truncated_sauce.ans", "SAUCE record is 60 bytes, not 128 (truncated file?)"},
      {"empty.ans", "empty file; an intro's pictures are .ANS files of 80x25 ANSI art"},
      {"scrolls.ans",
       "row 25, column 1: the line feed at the end of the art scrolls the screen, as it stands on row 25, so "
       "the art's rows would move up; remove the final line end (the last row needs none); ansintro build "
       "--fit leaves it out"},
      {"last_cell.ans",
       "row 25, column 80: a character in the screen's last cell scrolls the screen, as the cursor moves on "
       "below row 25, so the art's rows would move up; leave this cell empty, or save without the line end "
       "after it; ansintro build --fit leaves it out"},
      {"taller.ans",
       "row 25, column 1: a line feed on row 25 scrolls the screen, so the art's rows would move up: the art is "
       "taller than the screen's 25 rows; ansintro render shows it whole; an intro takes at most 23 of its "
       "rows"},
      // Read by the one file reader, as every input is: a file problem (exit 2), not a broken rule.
      {"missing.ans", "cannot open: No such file or directory"},
  };
  for (const BadArt& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = kFixtures + c.file;
    try {
      art::load_picture_file(path);
      ADD_FAILURE() << "accepted";
    } catch (const io::Error& e) {
      EXPECT_EQ(std::string(e.what()), path + ": " + c.message);
      EXPECT_EQ(e.exit_code(), c.file == std::string("missing.ans") ? io::kExitCannotRun : io::kExitRuleBroken);
    }
  }
}

// Files that are no ANSI art at all are named for what they are, and a file saved as UTF-8 is
// refused with the command that converts it; each says what to do.
TEST(ArtImport, FilesThatAreNotCp437ArtAreNamedForWhatTheyAre) {
  struct NotArt {
    std::string bytes;
    std::string name;
    std::string message;  // after "<name>: "
  };
  const std::string draw = "draw the picture in an ANSI editor and save it as .ANS (CP437 text with ANSI colours)";
  const std::vector<NotArt> cases = {
      {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "logo.png", "a PNG image, not ANSI art; " + draw},
      {std::string("\x7f" "ELF\2\1\1\0", 8), "a.out", "an ELF program, not ANSI art; " + draw},
      {"PK\x03\x04\x14\0", "pack.zip", "a ZIP archive, not ANSI art; unpack it (unzip) and name one of the .ANS files in it"},
      {"MZ\x90\0\3\0", "INTRO.EXE",
       "an MZ executable (a DOS program), not ANSI art; ansintro play or render shows a program; pictures are .ANS "
       "files"},
      {"\x1b[0;31m\xe2\x96\x88\xe2\x96\x91 Zedd\r\n", "my art.ans",
       "saved as UTF-8, not in the CP437 of DOS art: each box or block glyph would read as two or three wrong "
       "ones; convert it with: iconv -f UTF-8 -t CP437 'my art.ans' > 'my art-cp437.ans'"},
  };
  for (const NotArt& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
    try {
      art::load_picture(bytes, c.name);
      ADD_FAILURE() << "accepted";
    } catch (const io::Error& e) {
      EXPECT_EQ(std::string(e.what()), c.name + ": " + c.message);
      EXPECT_EQ(e.exit_code(), io::kExitRuleBroken);
    }
  }
  // CP437 block art is no UTF-8: DBh is a lead byte, but another DBh is no continuation.
  EXPECT_FALSE(art::looks_like_utf8(std::vector<std::uint8_t>{0xDB, 0xDB, 0xB0, 'x'}));
  EXPECT_FALSE(art::looks_like_utf8(std::vector<std::uint8_t>{'p', 'l', 'a', 'i', 'n'}));
  EXPECT_FALSE(art::looks_like_utf8(std::vector<std::uint8_t>{'x', 0xE2, 0x96}));  // cut short
  EXPECT_TRUE(art::looks_like_utf8(std::vector<std::uint8_t>{'x', 0xC3, 0xA9}));
}

// With the line ends that only scroll left out, the art's rows stay where the file put them,
// each change is said, and no glyph or colour changes; art that draws after a scroll is still
// refused.
TEST(ArtImport, LineEndsThatOnlyScrollCanBeLeftOut) {
  std::vector<std::string> changes;
  const art::LoadOptions fit{true, &changes};
  const art::Picture scrolls = art::load_picture_file(kFixtures + "scrolls.ans", fit);
  ASSERT_EQ(scrolls.cells.size(), 1u);
  EXPECT_EQ(scrolls.cells[0].row, 25);
  EXPECT_EQ(scrolls.cells[0].glyph, 'X');
  const art::Picture last = art::load_picture_file(kFixtures + "last_cell.ans", fit);
  ASSERT_EQ(last.cells.size(), 1u);
  EXPECT_EQ(last.cells[0].row, 25);
  EXPECT_EQ(last.cells[0].col, 80);
  EXPECT_EQ(last.cells[0].glyph, 0xDB);
  EXPECT_EQ(last.cells[0].attr, 0x01);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0], kFixtures + "scrolls.ans: left out the final line end(s), which only scrolled the screen");
  EXPECT_NE(changes[1].find("last_cell.ans: the character in the screen's last cell (25, 80)"), std::string::npos);
  EXPECT_THROW(art::load_picture_file(kFixtures + "taller.ans", fit), art::ArtError);
}

}  // namespace
