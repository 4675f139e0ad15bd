// The rules a picture must keep for its scene, each reported with file, row, column and rule.
#include "stream/picture_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "art/load.h"

namespace {

using stream::Scene;

const std::string kFixtures = std::string(ANSINTRO_SOURCE_DIR) + "/tests/fixtures/art/";

TEST(PictureRules, BadArtIsRefusedWithFilePlaceAndRule) {
  struct BadArt {
    const char* file;
    Scene scene;
    const char* message;  // after "<path>: "
  };
  const std::vector<BadArt> cases = {
      {"dollar.ans", Scene::logo,
       "row 10, column 6: glyph 24h ($) ends a DOS string, so the stream would stop there"},
      {"delete.ans", Scene::logo,
       "row 14, column 31: glyph 7Fh is a control byte to many consoles, so the stream never holds it"},
      {"spade.ans", Scene::logo,
       "row 10, column 6: glyph 06h is a control byte in the stream (a console acts on it instead of showing "
       "it), so a picture cannot hold it"},
      {"blink.ans", Scene::logo,
       "row 11, column 20: blink or a bright iCE background (attribute bit 7) cannot be built: the intro runs on a console that blinks bit 7, and its stream sets colours only with SGR 0, 1, 30-37 and 40-47; use a dark background (40-47) here"},
      {"outside.ans", Scene::logo, "row 25, column 3: outside the canvas of scene 1 (rows 2-24)"},
      {"top_row.ans", Scene::board, "row 1, column 7: outside the canvas of scene 2 (rows 3-25)"},
      {"corner.ans", Scene::logo,
       "row 24, column 80: the canvas's bottom-right cell (24, 80) must stay blank: the stream "
       "clears it with ESC[K"},
      {"row12.ans", Scene::board, "row 12, column 40: row 12 must stay blank: the hold writes there"},
  };
  for (const BadArt& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = kFixtures + c.file;
    try {
      stream::check_picture(art::load_picture_file(path), c.scene);
      ADD_FAILURE() << "accepted";
    } catch (const art::ArtError& e) {
      EXPECT_EQ(std::string(e.what()), path + ": " + c.message);
    }
  }
}

TEST(PictureRules, EveryBrokenRuleIsReportedInRowMajorOrder) {
  art::Picture p;
  p.name = "many.ans";
  p.cells = {{1, 1, 'a', 0x07}, {12, 5, '$', 0x8F}, {25, 80, 'z', 0x07}};
  EXPECT_EQ(stream::picture_errors(p, Scene::board),
            (std::vector<std::string>{
                "many.ans: row 1, column 1: outside the canvas of scene 2 (rows 3-25)",
                "many.ans: row 12, column 5: glyph 24h ($) ends a DOS string, so the stream would "
                "stop there",
                "many.ans: row 12, column 5: blink or a bright iCE background (attribute bit 7) cannot be built: the intro runs on a console that blinks bit 7, and its stream sets colours only with SGR 0, 1, 30-37 and 40-47; use a dark background (40-47) here",
                "many.ans: row 12, column 5: row 12 must stay blank: the hold writes there",
                "many.ans: row 25, column 80: the canvas's bottom-right cell (25, 80) must stay "
                "blank: the stream clears it with ESC[K",
            }));
  // The same cells in scene 1: row 12 is free there, and rows 1 and 25 lie outside.
  EXPECT_EQ(stream::picture_errors(p, Scene::logo).size(), 4u);
  try {
    stream::check_picture(p, Scene::board);
    ADD_FAILURE() << "accepted";
  } catch (const art::ArtError& e) {
    const std::string what = e.what();
    EXPECT_EQ(std::count(what.begin(), what.end(), '\n'), 4);
  }
}

// A refusal keeps its first rules on the screen: 20 of them, then how many more.
TEST(PictureRules, ARefusalListsTwentyRulesAndCountsTheRest) {
  const std::string path = kFixtures + "many_dollars.ans";
  const art::Picture p = art::load_picture_file(path);
  ASSERT_EQ(stream::picture_errors(p, Scene::logo).size(), 30u);
  try {
    stream::check_picture(p, Scene::logo);
    ADD_FAILURE() << "accepted";
  } catch (const art::ArtError& e) {
    const std::string what = e.what();
    EXPECT_EQ(std::count(what.begin(), what.end(), '\n'), 20);
    EXPECT_NE(what.find(path + ": row 5, column 20: glyph 24h"), std::string::npos);
    EXPECT_EQ(what.find(path + ": row 5, column 21: glyph 24h"), std::string::npos);
    EXPECT_EQ(what.substr(what.rfind('\n') + 1), path + ": ... and 10 more (30 in all)");
  }
}

TEST(PictureRules, SizeBudgetIsTheSegmentLessItsEndMark) {
  art::Picture logo, board;
  logo.name = "big.ans";
  board.name = "board.ans";
  EXPECT_NO_THROW(stream::check_size_budget(65535, logo, board));
  EXPECT_THROW(stream::check_size_budget(65536, logo, board), art::ArtError);
  try {
    stream::check_size_budget(70000, logo, board);
    ADD_FAILURE() << "accepted";
  } catch (const art::ArtError& e) {
    EXPECT_EQ(std::string(e.what()),
              "the stream formed from big.ans and board.ans is 70,000 bytes, 4,465 over the limit "
              "of 65,535 (stream and end mark share one 64 KiB segment); fewer picture cells or "
              "fewer colour changes make it smaller");
  }
}

}  // namespace
