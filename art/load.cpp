#include "art/load.h"

#include <optional>

#include "art/sauce.h"
#include "console/attribute.h"
#include "console/console.h"
#include "io/read_file.h"

namespace art {
namespace {

// What made the art scroll first, and whether anything was drawn after it.
struct ScrollWatch {
  const console::Console* screen = nullptr;
  bool scrolled = false;
  bool by_last_cell = false;    // a character written at (25, 80), not a line feed on row 25
  console::Position at;         // where that character or line feed stood
  bool drawn_after = false;     // a cell was written after the scroll
  std::optional<console::Position> last_written;

  void on_event(const console::Event& e) {
    if (e.kind == console::EventKind::cell_changed) {
      if (scrolled) drawn_after = true;
      last_written = e.pos;
    }
    if (e.kind != console::EventKind::scrolled || scrolled) {
      if (e.kind != console::EventKind::cell_changed) last_written.reset();
      return;
    }
    scrolled = true;
    // A write at the last cell scrolls as the cursor moves on, straight after the write.
    by_last_cell = last_written == console::Position{console::kRows, console::kCols};
    at = by_last_cell ? *last_written : screen->cursor;
  }
};

ArtError scroll_refusal(const ScrollWatch& w, const std::string& name) {
  const io::Place place{name, w.at.row, w.at.col};
  if (w.by_last_cell) {
    return ArtError(place, "a character in the screen's last cell scrolls the screen, as the cursor moves on "
                           "below row " + std::to_string(console::kRows) + ", so the art's rows would move up; leave this cell empty");
  }
  if (!w.drawn_after) {
    return ArtError(place, "the line feed at the end of the art scrolls the screen, as it stands on row " +
                               std::to_string(console::kRows) +
                               ", so the art's rows would move up; remove the final CR LF (the last row needs no line end)");
  }
  const std::string rows = std::to_string(console::kRows);
  return ArtError(place, "a line feed on row " + rows + " scrolls the screen, so the art's rows would move up: the art is "
                         "taller than the screen's " + rows + " rows (ansintro render shows it whole)");
}

}  // namespace

Picture load_picture(std::span<const std::uint8_t> bytes, std::string name) {
  if (bytes.empty()) throw ArtError({name}, "empty file");
  SauceSplit split = split_sauce(bytes, name);

  console::Console screen;
  screen.profile = console::Profile::art;
  ScrollWatch watch;
  watch.screen = &screen;
  screen.on_event = [&watch](const console::Event& e) { watch.on_event(e); };
  console::feed(screen, split.art);
  if (watch.scrolled) throw scroll_refusal(watch, name);

  Picture picture{std::move(name), {}, std::move(split.sauce)};
  for (int row = 1; row <= console::kRows; ++row) {
    for (int col = 1; col <= console::kCols; ++col) {
      const console::Cell& cell = console::cell_at(screen, {row, col});
      if (!console::is_blank(cell.glyph, cell.attr)) picture.cells.push_back({row, col, cell.glyph, cell.attr});
    }
  }
  return picture;
}

Picture load_picture_file(const std::string& path) { return load_picture(io::read_file(path), path); }

}  // namespace art
