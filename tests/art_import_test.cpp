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

TEST(ArtImport, UnreadableArtIsRefusedWithFileAndPlace) {
  struct BadArt {
    const char* file;
    const char* message;  // after "<path>: "
  };
  const std::vector<BadArt> cases = {
      {"truncated_sauce.ans", "SAUCE record is 60 bytes, not 128 (truncated file?)"},
      {"empty.ans", "empty file"},
      {"scrolls.ans",
       "row 25: the art scrolls the screen (a character at (25, 80) or a line feed on row 25), "
       "so its rows would move"},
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

}  // namespace
