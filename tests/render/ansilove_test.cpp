// Real pieces drawn by `ansintro render` and by ansilove (the renderer art galleries use), pixel
// for pixel. Where we draw a cell otherwise on purpose, the cell is listed below with its
// reason (docs/art-import.md says more); any other difference fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <vector>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "art/sauce.h"
#include "io/read_file.h"
#include "render/canvas.h"
#include "tests/art/show_fixture.h"
#include "tests/render/decode.h"
#include "tests/support/ansintro.h"
#include "tests/support/shell.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPieces = fs::path(ANSINTRO_SOURCE_DIR) / "tests/fixtures/art/real";

using Cell = std::pair<int, int>;  // row, column, from 1

// The glyphs that fonts-pc's IBM VGA face (the VGA ROM's 8 x 16) and ansilove's own copy of an
// 8 x 16 font draw otherwise: a cell that holds one differs by its pixels, and only then.
const std::set<int> kGlyphsDrawnOtherwise = {0x60, 0x66, 0x76, 0x7C, 0x7E, 0x80, 0x87, 0x8F, 0x90, 0x91, 0x9B,
                                             0x9F, 0xA6, 0xA7, 0xAB, 0xAC, 0xE0, 0xE2, 0xE4, 0xE5, 0xE6, 0xE7,
                                             0xE8, 0xEA, 0xED, 0xEE, 0xF1, 0xF5, 0xF6, 0xFA, 0xFC, 0xFD, 0xFE};

struct Drawn {
  render_test::RgbPicture ours, theirs;
};

// The file drawn by both; `ansilove_flags` such as -S (take the SAUCE's letter spacing, as we do).
Drawn draw_both(const test_shell::TempFolder& folder, const fs::path& file, const std::string& ansilove_flags) {
  const std::string name = file.filename().string();
  const std::string theirs = folder / (name + ".ansilove.png");
  const std::string ours = folder / (name + ".png");
  const test_shell::Outcome drawn = test_shell::run(
      {"sh", "-c", "ansilove " + ansilove_flags + " -o " + test_shell::quote(theirs) + " " + test_shell::quote(file.string())});
  EXPECT_EQ(drawn.exit_code, 0) << drawn.out << drawn.err;
  const test_shell::Outcome rendered =
      test_shell::ansintro("render " + test_shell::quote(file.string()) + " -o " + test_shell::quote(ours) + " 2>&1");
  EXPECT_EQ(rendered.exit_code, 0) << rendered.out;
  return {render_test::read_png(ours), render_test::read_png(theirs)};
}

// The cells whose pixels differ, in a picture of cells `cell_width` x 16.
std::set<Cell> differing_cells(const render_test::RgbPicture& ours, const render_test::RgbPicture& theirs, int cell_width) {
  std::set<Cell> cells;
  for (int y = 0; y < ours.height; ++y)
    for (int x = 0; x < ours.width; ++x)
      if (ours.at(x, y) != theirs.at(x, y)) cells.insert({y / 16 + 1, x / cell_width + 1});
  return cells;
}

std::string listed(const std::set<Cell>& cells) {
  std::string text;
  int shown = 0;
  for (const auto& [row, col] : cells) {
    if (shown++ == 20) return text + " and " + std::to_string(cells.size() - 20) + " more";
    text += " (" + std::to_string(row) + ", " + std::to_string(col) + ")";
  }
  return text;
}

bool ansilove_missing() { return test_shell::run({"sh", "-c", "command -v ansilove"}).exit_code != 0; }

// Every CP437 glyph, one cell each, placed with ESC[row;colH so that none acts as a control:
// the cells that differ are exactly the glyphs listed.
TEST(Ansilove, GlyphsDifferOnlyWhereTheFontsDo) {
  if (ansilove_missing()) GTEST_SKIP() << "ansilove is not installed";
  const test_shell::TempFolder folder;
  std::string chart;
  std::set<int> skipped;  // what the console acts on in any place: LF, CR, TAB, SUB, ESC
  for (int glyph = 0; glyph < 256; ++glyph) {
    chart += "\x1b[" + std::to_string(glyph / 64 + 1) + ";" + std::to_string(glyph % 64 + 1) + "H";
    const bool acts = glyph == 0x0A || glyph == 0x0D || glyph == 0x09 || glyph == 0x1A || glyph == 0x1B;
    chart += static_cast<char>(acts ? ' ' : glyph);
  }
  test_shell::write_file(folder / "chart.ans", chart);
  const Drawn drawn = draw_both(folder, folder / "chart.ans", "");
  ASSERT_EQ(drawn.ours.width, drawn.theirs.width);
  ASSERT_EQ(drawn.ours.height, drawn.theirs.height);
  std::set<int> differ;
  for (const auto& [row, col] : differing_cells(drawn.ours, drawn.theirs, 8)) differ.insert((row - 1) * 64 + col - 1);
  EXPECT_EQ(differ, kGlyphsDrawnOtherwise);
}

// What docs/art-import.md lists as read otherwise than ansilove reads it differs in exactly
// the cells it says; what we read as ansilove does (a scrolled-in row, iCE colour from the
// SAUCE, blink without it) differs nowhere.
TEST(Ansilove, TheListedDifferencesAndNoOthers) {
  if (ansilove_missing()) GTEST_SKIP() << "ansilove is not installed";
  const test_shell::TempFolder folder;
  std::string scrolled = "\x1b[44m";
  for (int r = 1; r <= 26; ++r) scrolled += "line " + std::to_string(r) + "\r\n";
  std::set<Cell> whole_row;
  for (int col = 2; col <= 80; ++col) whole_row.insert({1, col});
  struct Case {
    const char* name;
    std::string art;
    const char* ansilove_flags;
    std::set<Cell> differ;
  };
  const Case cases[] = {
      {"a second SGR 1 keeps bright", "\x1b[1m\x1b[1mA", "", {{1, 1}}},
      {"ESC[m resets", "\x1b[31mA\x1b[mB", "", {{1, 2}}},
      {"ESC[K clears in the background", "\x1b[44mX\x1b[K\x1b[0m\r\nY", "", whole_row},
      {"a bare CR returns to column 1", "AB\rC", "", {{1, 1}, {1, 3}}},
      {"rows that scroll in are black", scrolled + "\x1b[0m\x1b[10Cx", "", {}},
      {"blink without iCE", "\x1b[5;41m iCE \x1b[0m", "", {}},
      {"iCE colour from the SAUCE", art_test::blinking_red_art(art::kIceColourFlag), "-S", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_shell::write_file(folder / "case.ans", c.art);
    const Drawn drawn = draw_both(folder, folder / "case.ans", c.ansilove_flags);
    ASSERT_EQ(drawn.ours.width, drawn.theirs.width);
    ASSERT_EQ(drawn.ours.height, drawn.theirs.height);
    EXPECT_EQ(listed(differing_cells(drawn.ours, drawn.theirs, 8)), listed(c.differ));
  }
}

// Real pieces: every cell whose pixels differ holds one of those glyphs.
TEST(Ansilove, RealPiecesDrawAsAnsiloveDrawsThem) {
  if (ansilove_missing()) GTEST_SKIP() << "ansilove is not installed";
  const test_shell::TempFolder folder;
  int pieces = 0;
  for (const auto& entry : fs::directory_iterator(kPieces)) {
    if (entry.path().extension() != ".ans") continue;
    ++pieces;
    SCOPED_TRACE(entry.path().filename().string());
    const Drawn drawn = draw_both(folder, entry.path(), "-S");
    ASSERT_EQ(drawn.ours.width, drawn.theirs.width);
    ASSERT_EQ(drawn.ours.height, drawn.theirs.height);
    const std::vector<std::uint8_t> bytes = io::read_file(entry.path().string());
    const art::SauceSplit split = art::split_sauce(bytes, entry.path().string());
    const render::Canvas canvas = render::draw_canvas(split.art, split.sauce, entry.path().string());
    const int cell_width = drawn.ours.width / canvas.columns;
    std::set<Cell> unexplained;
    int by_glyph = 0;
    for (const Cell& cell : differing_cells(drawn.ours, drawn.theirs, cell_width)) {
      const std::uint8_t glyph = canvas.rows[static_cast<std::size_t>(cell.first - 1)][static_cast<std::size_t>(cell.second - 1)].glyph;
      if (kGlyphsDrawnOtherwise.contains(glyph)) {
        ++by_glyph;
      } else {
        unexplained.insert(cell);
      }
    }
    EXPECT_TRUE(unexplained.empty()) << unexplained.size() << " cells differ:" << listed(unexplained);
    std::cout << entry.path().filename().string() << ": " << by_glyph << " cells in the glyphs the fonts draw otherwise\n";
  }
  EXPECT_EQ(pieces, 5);
}

}  // namespace
