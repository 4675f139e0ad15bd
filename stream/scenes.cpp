#include "stream/scenes.h"

#include <array>
#include <optional>
#include <string_view>

#include "console/parser.h"
#include "console/stream_rules.h"
#include "stream/dissolve.h"
#include "stream/ellipse.h"
#include "stream/encoder.h"
#include "stream/picture_rules.h"

namespace stream {

namespace {

std::string csi(std::string_view body) { return std::string{static_cast<char>(console::kEsc), '['} + std::string(body); }

using Grid = std::array<std::array<std::optional<art::PictureCell>, console::kCols>, console::kRows>;

Grid grid_of(const art::Picture& picture) {
  Grid grid{};
  for (const art::PictureCell& c : picture.cells) grid[c.row - 1][c.col - 1] = c;
  return grid;
}

// The erase pass: a space in 08h on every cell of the canvas, except the bottom-right cell,
// which ESC[K blanks at its turn so that no glyph ever lands there.
void append_erase(std::vector<Operation>& ops, std::span<const Position> order, Canvas canvas) {
  const Position corner = bottom_right(canvas);
  for (Position p : order) {
    if (p == corner)
      ops.push_back(row_end_clear(p.row, p.col, kEraseAttribute));
    else
      ops.push_back(cell_write(p.row, p.col, ' ', kEraseAttribute));
  }
}

struct HoldPass {
  std::uint8_t glyph;
  int repeats;  // extra writes of (12, 80) after the run across the row
};

// Six passes of invisible glyphs over row 12: 480 writes across the row and 26 repeat writes
// of its last cell, 506 in all. Their only job is the pause they take to render.
constexpr std::array<HoldPass, 6> kHoldPasses{{
    {0xDA, 3}, {0xBF, 2}, {0xC0, 3}, {0xD9, 10}, {0xC4, 4}, {0xDA, 4}}};

std::vector<Position> canvas_cells(Canvas canvas) {
  std::vector<Position> cells;
  for (int row = canvas.top; row <= canvas.bottom; ++row)
    for (int col = 1; col <= console::kCols; ++col) cells.push_back({row, col});
  return cells;
}

Phase opening() {
  return {"opening", {literal_join(csi("2J") + std::string(kAnchorSequence), {kLogoCanvas.bottom, 1}, true)}};
}

// Scene 1: the logo grows in ellipse order and shrinks in its exact reverse.
Phase logo_draw(const art::Picture& logo, std::span<const Position> ellipse) {
  const Grid logo_grid = grid_of(logo);
  Phase draw{"scene 1 draw", {}};
  for (Position p : ellipse)
    if (const auto& c = logo_grid[p.row - 1][p.col - 1]) draw.ops.push_back(cell_write(p.row, p.col, c->glyph, c->attr));
  return draw;
}

Phase logo_erase(std::span<const Position> ellipse) {
  Phase erase{"scene 1 erase", {cursor_move(kLogoCanvas.bottom, 1)}};
  const std::vector<Position> reverse(ellipse.rbegin(), ellipse.rend());
  append_erase(erase.ops, reverse, kLogoCanvas);
  return erase;
}

// Scene 2: the anchor from (14, 1) stops at the bottom edge, leaving the canvas on rows 3-25.
Phase board_draw(const art::Picture& board, std::uint32_t seed) {
  Phase draw{"scene 2 draw",
             {literal_join(csi("0m") + std::string(kAnchorSequence), {kBoardCanvas.bottom, 1}, true),
              cursor_move(kBoardDrawStartRow, 1)}};
  std::vector<Position> board_cells;
  for (const art::PictureCell& c : board.cells) board_cells.push_back({c.row, c.col});
  RandomSource draw_random(derive_seed(seed, 0));
  const Grid board_grid = grid_of(board);
  for (Position p : dissolve_order(std::move(board_cells), kDrawSweep, draw_random)) {
    const auto& c = board_grid[p.row - 1][p.col - 1];
    draw.ops.push_back(cell_write(p.row, p.col, c->glyph, c->attr));
  }
  return draw;
}

// Writes into column 80 leave the cursor on (13, 1), so the encoder returns to row 12 with
// ESC[1A between passes and with ESC[79C ESC[1A before each repeat write. A longer hold takes
// the six passes again from the first.
Phase hold(std::size_t passes) {
  Phase phase{"hold", {}};
  for (std::size_t i = 0; i < passes; ++i) {
    const HoldPass& pass = kHoldPasses[i % kHoldPasses.size()];
    for (int col = 1; col <= console::kCols; ++col) phase.ops.push_back(cell_write(kHoldRow, col, pass.glyph, kHoldAttribute));
    for (int r = 0; r < pass.repeats; ++r)
      phase.ops.push_back(cell_write(kHoldRow, console::kCols, pass.glyph, kHoldAttribute));
  }
  return phase;
}

Phase board_erase(std::uint32_t seed) {
  Phase erase{"scene 2 erase", {cursor_move(kBoardCanvas.bottom, 1)}};
  RandomSource erase_random(derive_seed(seed, 1));
  const std::vector<Position> order = dissolve_order(canvas_cells(kBoardCanvas), kEraseSweep, erase_random);
  append_erase(erase.ops, order, kBoardCanvas);
  return erase;
}

// Two clears, then the credit's first column on row 2; the credit is one stream line,
// without line breaks.
Phase closing(const Credit& credit) {
  const Position start{kCreditStart.row, credit.start_col};
  std::string join = csi("0m") + csi("2J") + "\r\n" + csi("2J") + "\r\n" + csi(std::to_string(console::kColumnOneMove) + "D");
  if (start.col > 1) join += csi(std::to_string(start.col - 1) + "C");
  Phase phase{"closing", {literal_join(join, start, false, false)}};
  for (std::size_t i = 0; i < credit.cells.size(); ++i) {
    const int col = start.col + static_cast<int>(i);
    phase.ops.push_back(cell_write(start.row, col, credit.cells[i].glyph, credit.cells[i].attr));
  }
  return phase;
}

// The stream ends on a complete sequence: the DOS prompt that follows starts on a clean
// console in the default colours.
Phase stream_end() { return {"end", {literal_join("\r\n" + csi("0m"), {kCreditStart.row + 1, 1}, false, false)}}; }

}  // namespace

std::vector<Phase> scene_phases(const art::Picture& logo, const art::Picture& board, std::uint32_t seed,
                                const SceneOptions& options) {
  // A cell outside its canvas would be left out of the draw or scroll the screen, and a cell
  // on row 12 would be hidden by the hold: the pictures must keep the picture rules. Both
  // are judged before either is refused, so one run names every problem.
  std::vector<io::Problem> problems = picture_problems(logo, Scene::logo);
  for (io::Problem& p : picture_problems(board, Scene::board)) problems.push_back(std::move(p));
  if (!problems.empty()) throw art::ArtError(std::move(problems));
  const std::vector<Position> ellipse = ellipse_order();
  std::vector<Phase> phases;
  phases.push_back(opening());
  phases.push_back(logo_draw(logo, ellipse));
  phases.push_back(logo_erase(ellipse));
  phases.push_back(board_draw(board, seed));
  phases.push_back(hold(options.hold_passes));
  phases.push_back(board_erase(seed));
  phases.push_back(closing(options.credit ? *options.credit : builtin_credit()));
  phases.push_back(stream_end());
  return phases;
}

FormedStream encode_phases(std::span<const Phase> phases) {
  Encoder encoder;
  FormedStream formed;
  for (const Phase& phase : phases) {
    for (const Operation& op : phase.ops) encode(encoder, op);
    formed.phase_ends.push_back(encoder.out.size());
  }
  formed.bytes = std::move(encoder.out);
  return formed;
}

}  // namespace stream
