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

TEST(PictureRules, BadArtIsRefusedWithFilePlaceRuleAndHint) {
  struct BadArt {
    const char* file;
    Scene scene;
    const char* message;  // after "<path>: "
  };
  const std::vector<BadArt> cases = {
      {"dollar.ans", Scene::logo,
       "row 10, column 6: a $ (24h) ends a DOS string, so the stream would stop there; draw another glyph in its "
       "place"},
      {"delete.ans", Scene::logo,
       "row 14, column 31: glyph 7Fh is a control byte to many consoles; draw another glyph in its place"},
      {"spade.ans", Scene::logo,
       "row 10, column 6: glyph 06h is a control byte: a console acts on it instead of showing it; draw a glyph "
       "from 20h up in its place"},
      {"blink.ans", Scene::logo,
       "row 11, column 20: blink or a bright iCE background (attribute bit 7) cannot be built: the intro runs "
       "on a console that blinks bit 7, and its stream sets colours only with SGR 0, 1, 30-37 and 40-47; use a "
       "dark background (40-47) here"},
      {"outside.ans", Scene::logo,
       "the drawing stands on row 25, 1 row below the logo's canvas (rows 2-24); move it 1 row up "
       "(ansintro build --fit does that)"},
      {"top_row.ans", Scene::board,
       "the drawing stands on row 1, 2 rows above the board's canvas (rows 3-25); move it 2 rows down "
       "(ansintro build --fit does that)"},
      {"corner.ans", Scene::logo,
       "row 24, column 80: the logo's bottom-right cell (24, 80) must stay blank: the stream clears it with "
       "ESC[K; leave it empty (a space on black)"},
      {"row12.ans", Scene::board,
       "row 12, column 40: the board leaves row 12 blank: the hold writes invisible glyphs across it, which would "
       "hide these cells; move them to another row"},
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

std::vector<std::string> described(const std::vector<io::Problem>& problems) {
  std::vector<std::string> lines;
  for (const io::Problem& p : problems) lines.push_back(io::describe(p));
  return lines;
}

art::Picture picture_of(std::string name, std::vector<art::PictureCell> cells) {
  art::Picture p;
  p.name = std::move(name);
  p.cells = std::move(cells);
  return p;
}

// A run of the same problem along a row is one problem; a gap or another rule starts a new one.
TEST(PictureRules, RunsAlongARowAreOneProblemEach) {
  std::vector<art::PictureCell> cells;
  for (int col = 3; col <= 6; ++col) cells.push_back({5, col, '$', 0x07});
  cells.push_back({5, 8, '$', 0x07});                  // after a gap
  for (int col = 1; col <= 80; ++col) cells.push_back({12, col, 0xC4, 0x08});  // the hold row
  for (int col = 10; col <= 11; ++col) cells.push_back({14, col, 'x', 0x87});   // blink
  for (int col = 1; col <= 30; col += 3) cells.push_back({1, col, 'x', 0x07});  // off the canvas, with gaps
  std::sort(cells.begin(), cells.end(),
            [](const auto& a, const auto& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
  // Rows 1 and 25 together are taller than the canvas: no move helps, and row 1 is said as a row.
  cells.push_back({25, 80, 'z', 0x07});
  EXPECT_EQ(described(stream::picture_problems(picture_of("runs.ans", cells), Scene::board)),
            (std::vector<std::string>{
                "runs.ans: row 1, columns 1-28: the board's canvas is rows 3-25, so nothing may stand on row 1; "
                "move these cells onto rows 3-25 or leave them out",
                "runs.ans: row 5, columns 3-6: a $ (24h) ends a DOS string, so the stream would stop there; draw "
                "another glyph in its place",
                "runs.ans: row 5, column 8: a $ (24h) ends a DOS string, so the stream would stop there; draw "
                "another glyph in its place",
                "runs.ans: row 12, columns 1-80: the board leaves row 12 blank: the hold writes invisible glyphs "
                "across it, which would hide these cells; move them to another row",
                "runs.ans: row 14, columns 10-11: blink or a bright iCE background (attribute bit 7) cannot be "
                "built: the intro runs on a console that blinks bit 7, and its stream sets colours only with SGR 0, "
                "1, 30-37 and 40-47; use a dark background (40-47) here",
                "runs.ans: row 25, column 80: the board's bottom-right cell (25, 80) must stay blank: the stream "
                "clears it with ESC[K; leave it empty (a space on black)",
            }));
}

// A drawing one row too high is one problem for the file, and the cells that the move would
// put on a row the scene keeps blank are named as they will stand.
TEST(PictureRules, ADrawingOffItsCanvasIsOneProblemThatSaysTheMove) {
  std::vector<art::PictureCell> cells;
  for (int row = 1; row <= 20; ++row) cells.push_back({row, 40, 0xDB, 0x07});
  const art::Picture board = picture_of("high.ans", cells);
  ASSERT_EQ(stream::canvas_shift(board, Scene::board), 2);
  EXPECT_EQ(described(stream::picture_problems(board, Scene::board)),
            (std::vector<std::string>{
                "high.ans: the drawing stands on rows 1-20, 2 rows above the board's canvas (rows 3-25); move it 2 "
                "rows down (ansintro build --fit does that)",
                "high.ans: row 10, column 40: once the drawing moves 2 rows down, this is row 12: the board leaves "
                "row 12 blank: the hold writes invisible glyphs across it, which would hide these cells; move them "
                "to another row",
            }));
  EXPECT_TRUE(stream::picture_problems(stream::moved(board, 2), Scene::logo).empty());  // rows 3-22 fit the logo
  EXPECT_EQ(stream::moved(board, 2).cells.front().row, 3);
  // Taller than a canvas: no move helps, and each row off it is said.
  cells.push_back({25, 1, 'x', 0x07});
  cells.push_back({24, 2, 'x', 0x07});
  const art::Picture tall = picture_of("tall.ans", cells);
  EXPECT_EQ(stream::canvas_shift(tall, Scene::logo), std::nullopt);
  const std::vector<std::string> lines = described(stream::picture_problems(tall, Scene::logo));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 21), "tall.ans: row 1, colu");
  EXPECT_NE(lines[1].find("row 25, column 1: the logo's canvas is rows 2-24, so nothing may stand on row 25"),
            std::string::npos);
}

// A refusal keeps its first problems on the screen: 20 of them, then how many more, each on
// a line of its own.
TEST(PictureRules, ARefusalListsTwentyProblemsAndCountsTheRest) {
  std::vector<art::PictureCell> cells;
  for (int col = 1; col <= 60; col += 2) cells.push_back({5, col, '$', 0x07});
  try {
    stream::check_picture(picture_of("dollars.ans", cells), Scene::logo);
    ADD_FAILURE() << "accepted";
  } catch (const art::ArtError& e) {
    ASSERT_EQ(e.problems().size(), 30u);
    const std::vector<std::string> lines = e.lines();
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[19].substr(0, 33), "dollars.ans: row 5, column 39: a ");
    EXPECT_EQ(lines[20], "dollars.ans: ... and 10 more (30 in all)");
    const std::string what = e.what();
    EXPECT_EQ(std::count(what.begin(), what.end(), '\n'), 20);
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

// The templates an artist starts from: their marks stand only on the rows a picture keeps
// empty, so once those rows are cleared every cell of the canvas is free to draw on.
TEST(PictureRules, TemplatesMarkOnlyTheRowsToKeepEmpty) {
  const std::string templates = std::string(ANSINTRO_SOURCE_DIR) + "/docs/templates/";
  struct Template {
    const char* file;
    Scene scene;
    std::vector<int> marked_rows;
  };
  for (const Template& t : {Template{"LOGO.ANS", Scene::logo, {1, 25}}, Template{"BOARD.ANS", Scene::board, {1, 2, 12}}}) {
    SCOPED_TRACE(t.file);
    const art::Picture p = art::load_picture_file(templates + t.file);
    ASSERT_TRUE(p.sauce.has_value());
    std::vector<int> rows;
    for (const art::PictureCell& c : p.cells)
      if (rows.empty() || rows.back() != c.row) rows.push_back(c.row);
    EXPECT_EQ(rows, t.marked_rows);
    art::Picture cleared = p;
    cleared.cells.clear();
    cleared.cells.push_back({stream::canvas_of(t.scene).top, 1, 0xDB, 0x07});
    cleared.cells.push_back({stream::canvas_of(t.scene).bottom, 79, 0xDB, 0x07});
    EXPECT_TRUE(stream::picture_problems(cleared, t.scene).empty());
  }
}

}  // namespace
