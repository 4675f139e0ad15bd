// A piece of art's rows, as many as it has, drawn into one image: for the full-height PNG of
// `render` and for the web page's picture of a whole piece, which has no image libraries.
#pragma once

#include <array>
#include <span>

#include "console/console.h"
#include "render/raster.h"

namespace render {

using CanvasRow = std::array<console::Cell, console::kCols>;

// Every row, `columns` (1-80) cells wide, in the options' cells: the ninth pixel column and
// the 4:3 stretch included, the stretch applied once to the whole height so that every row is
// stretched alike.
Image rasterize_rows(std::span<const CanvasRow> rows, int columns, const std::array<Glyph, 256>& glyphs,
                     const RasterOptions& options);

}  // namespace render
