// Reading ANSI art: the sequences art editors write, the SAUCE record, and bad art.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/check.h"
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

TEST(ArtImport, SpacesAreBlankOnlyOnBlackWithoutBit7) {
  EXPECT_TRUE(art::is_blank(0x20, 0x07));
  EXPECT_TRUE(art::is_blank(0x20, 0x0F));  // any foreground
  EXPECT_FALSE(art::is_blank(0x20, 0x10));
  EXPECT_FALSE(art::is_blank(0x20, 0x87));  // blinks, or a bright background under iCE colour
  EXPECT_FALSE(art::is_blank(0xDB, 0x00));
}

struct BadArt {
  const char* file;
  art::Scene scene;
  const char* message;  // after "<path>: "
};

TEST(ArtImport, BadArtIsRefusedWithFilePlaceAndRule) {
  const std::vector<BadArt> cases = {
      {"dollar.ans", art::Scene::logo,
       "row 10, column 6: glyph 24h ($) ends a DOS string, so the stream would stop there"},
      {"delete.ans", art::Scene::logo,
       "row 14, column 31: glyph 7Fh is a control byte to many consoles, so the stream never holds it"},
      {"blink.ans", art::Scene::logo,
       "row 11, column 20: blink or iCE colour (attribute bit 7) is not allowed"},
      {"outside.ans", art::Scene::logo, "row 25, column 3: outside the canvas of scene 1 (rows 2-24)"},
      {"top_row.ans", art::Scene::board, "row 1, column 7: outside the canvas of scene 2 (rows 3-25)"},
      {"corner.ans", art::Scene::logo,
       "row 24, column 80: the canvas's bottom-right cell (24, 80) must stay blank: the stream "
       "clears it with ESC[K"},
      {"row12.ans", art::Scene::board, "row 12, column 40: row 12 must stay blank: the hold writes there"},
      {"truncated_sauce.ans", art::Scene::logo,
       "SAUCE record is 60 bytes, not 128 (truncated file?)"},
      {"empty.ans", art::Scene::logo, "empty file"},
      {"scrolls.ans", art::Scene::board,
       "row 25: the art scrolls the screen (a character at (25, 80) or a line feed on row 25), "
       "so its rows would move"},
      // Read by the one file reader, as every input is: a file problem (exit 2), not a broken rule.
      {"missing.ans", art::Scene::logo, "cannot open: No such file or directory"},
  };
  for (const BadArt& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = kFixtures + c.file;
    try {
      art::check_picture(art::load_picture_file(path), c.scene);
      ADD_FAILURE() << "accepted";
    } catch (const io::Error& e) {
      EXPECT_EQ(std::string(e.what()), path + ": " + c.message);
      EXPECT_EQ(e.exit_code(), c.file == std::string("missing.ans") ? io::kExitCannotRun : io::kExitRuleBroken);
    }
  }
}

TEST(ArtImport, EveryBrokenRuleIsReportedInRowMajorOrder) {
  art::Picture p;
  p.name = "many.ans";
  p.cells = {{1, 1, 'a', 0x07}, {12, 5, '$', 0x8F}, {25, 80, 'z', 0x07}};
  EXPECT_EQ(art::picture_errors(p, art::Scene::board),
            (std::vector<std::string>{
                "many.ans: row 1, column 1: outside the canvas of scene 2 (rows 3-25)",
                "many.ans: row 12, column 5: glyph 24h ($) ends a DOS string, so the stream would "
                "stop there",
                "many.ans: row 12, column 5: blink or iCE colour (attribute bit 7) is not allowed",
                "many.ans: row 12, column 5: row 12 must stay blank: the hold writes there",
                "many.ans: row 25, column 80: the canvas's bottom-right cell (25, 80) must stay "
                "blank: the stream clears it with ESC[K",
            }));
  // The same cells in scene 1: row 12 is free there, and rows 1 and 25 lie outside.
  EXPECT_EQ(art::picture_errors(p, art::Scene::logo).size(), 4u);
  try {
    art::check_picture(p, art::Scene::board);
    ADD_FAILURE() << "accepted";
  } catch (const art::ArtError& e) {
    const std::string what = e.what();
    EXPECT_EQ(std::count(what.begin(), what.end(), '\n'), 4);
  }
}

}  // namespace
