#include "render/canvas.h"

#include "console/attribute.h"
#include "io/error.h"

namespace render {
namespace {

// Keeps a copy of the console's top row, so that the row a scroll pushes off is not lost:
// the console says which cells changed, and the copy is taken again whenever row 1 changes.
struct ScrollKeeper {
  const console::Console* screen;
  std::vector<CanvasRow> scrolled_off;
  CanvasRow top{};
  bool too_tall = false;

  void on_event(const console::Event& e) {
    if (e.kind == console::EventKind::scrolled) {
      if (scrolled_off.size() + console::kRows >= kMaxCanvasRows) too_tall = true;
      if (!too_tall) scrolled_off.push_back(top);
    }
    if (e.kind == console::EventKind::scrolled || e.pos.row == 1) top = screen->screen[0];
  }
};

bool row_is_blank(const CanvasRow& row) {
  for (const console::Cell& cell : row) {
    if (!console::is_blank(cell.glyph, cell.attr)) return false;
  }
  return true;
}

}  // namespace

Canvas draw_canvas(std::span<const std::uint8_t> art, const std::optional<art::Sauce>& sauce, const std::string& name) {
  console::Console screen = console::make_console(console::Profile::art);
  ScrollKeeper keeper{&screen, {}, {}, false};
  screen.on_event = [&keeper](const console::Event& e) { keeper.on_event(e); };
  // Fed in slices, so that a file that scrolls on and on is stopped soon after the limit.
  constexpr std::size_t kSlice = 4096;
  for (std::size_t at = 0; at < art.size() && !keeper.too_tall; at += kSlice) {
    console::feed(screen, art.subspan(at, std::min(kSlice, art.size() - at)));
  }
  if (keeper.too_tall) {
    throw io::file_problem(name, "the art is taller than " + std::to_string(kMaxCanvasRows) +
                                     " rows, more than a picture of the whole piece holds; --at T draws the screen at one moment");
  }

  Canvas canvas;
  // The width is TInfo1 only for character art (data type 1); other types use it otherwise.
  constexpr std::uint8_t kCharacterArt = 1;
  if (sauce && sauce->data_type == kCharacterArt && sauce->tinfo1 > 0 && sauce->tinfo1 < console::kCols)
    canvas.columns = sauce->tinfo1;
  canvas.rows = std::move(keeper.scrolled_off);
  canvas.rows.insert(canvas.rows.end(), screen.screen.begin(), screen.screen.end());
  // Down to the last row in use: a final CR LF or a short piece leaves no blank band below.
  while (canvas.rows.size() > 1 && row_is_blank(canvas.rows.back())) canvas.rows.pop_back();
  return canvas;
}

}  // namespace render
