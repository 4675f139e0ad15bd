#include "art/load.h"

#include "art/sauce.h"
#include "console/attribute.h"
#include "console/console.h"
#include "io/read_file.h"

namespace art {

Picture load_picture(std::span<const std::uint8_t> bytes, std::string name) {
  if (bytes.empty()) throw ArtError({name}, "empty file");
  SauceSplit split = split_sauce(bytes, name);

  console::Console screen;
  screen.profile = console::Profile::art;
  bool scrolled = false;
  screen.on_event = [&](const console::Event& e) {
    if (e.kind == console::EventKind::scrolled) scrolled = true;
  };
  console::feed(screen, split.art);
  if (scrolled) {
    throw ArtError({name, console::kRows},
                   "the art scrolls the screen (a character at (25, 80) or a line feed on row 25), so its "
                   "rows would move");
  }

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
