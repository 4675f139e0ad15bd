// A piece of art at its full height, as art viewers show it: the art played through the art
// console, every row that scrolled off the top kept, then the last screen down to its last
// row in use. A picture for `build` is one screen (art/load.h); a canvas is for looking at,
// so it lives here beside its PNG writer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "art/picture.h"
#include "console/console.h"
#include "render/canvas_raster.h"

namespace render {

// Real pieces run to a few thousand rows; a file that scrolls further is refused rather than
// made into an image of unbounded height (4000 rows is 64,000 pixels).
inline constexpr std::size_t kMaxCanvasRows = 4000;

struct Canvas {
  int columns = console::kCols;  // the SAUCE width where it is narrower than the console
  std::vector<CanvasRow> rows;   // top to bottom; at least one
};

// Draws `art` (the bytes before any SAUCE) on a canvas. The SAUCE width, where it is 1-79,
// narrows the canvas; a wider one is drawn at the console's 80 columns, as the console
// wraps there. Throws io::Error (exit 2) naming `name` when the art is taller than
// kMaxCanvasRows.
Canvas draw_canvas(std::span<const std::uint8_t> art, const std::optional<art::Sauce>& sauce, const std::string& name);

}  // namespace render
