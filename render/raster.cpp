#include "render/raster.h"

#include <cmath>
#include <cstring>

#include "console/attribute.h"

namespace render {
namespace {

int base_height(const RasterOptions& options) { return console::kRows * options.glyph_height; }  // 400 for the VGA's font

// Line-graphics characters C0h-DFh carry their eighth column into the ninth, so that box
// lines and blocks join across cells; every other character has a blank ninth column.
bool repeats_eighth_column(std::uint8_t glyph) { return glyph >= 0xC0 && glyph <= 0xDF; }

}  // namespace

int cell_width(const RasterOptions& options) { return options.nine_pixel_columns ? 9 : kGlyphWidth; }
int image_width(const RasterOptions& options) { return console::kCols * cell_width(options); }
int image_height(const RasterOptions& options) {
  return options.aspect ? static_cast<int>(std::lround(base_height(options) * options.aspect_stretch))
                        : base_height(options);
}
int source_row(int y, const RasterOptions& options) {
  if (!options.aspect) return y;
  return y * base_height(options) / image_height(options);
}

void rasterize(const console::Screen& screen, const std::array<Glyph, 256>& glyphs,
               const RasterOptions& options, Image& out) {
  const int width = image_width(options);
  const int height = image_height(options);
  const int cw = cell_width(options);
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<std::size_t>(width) * height);

  // Draw the 400 (25 cells') source rows at the top of the buffer; a stretch then spreads them downwards,
  // working from the bottom so no source row is overwritten before it is copied.
  for (int row = 0; row < console::kRows; ++row) {
    for (int col = 0; col < console::kCols; ++col) {
      const console::Cell& cell = screen[row][col];
      const std::uint8_t fg = console::glyph_colour(cell.attr);
      const std::uint8_t bg = console::shown_background(cell.attr, options.ice_colours);
      const Glyph& glyph = glyphs[cell.glyph];
      const bool ninth = options.nine_pixel_columns;
      const bool repeat = repeats_eighth_column(cell.glyph);
      for (int line = 0; line < options.glyph_height; ++line) {
        std::uint8_t* p = &out.pixels[static_cast<std::size_t>(row * options.glyph_height + line) * width + col * cw];
        const std::uint8_t bits = glyph[line];
        for (int x = 0; x < kGlyphWidth; ++x) p[x] = (bits & (0x80 >> x)) ? fg : bg;
        if (ninth) p[8] = (repeat && (bits & 0x01)) ? fg : bg;
      }
    }
  }
  if (options.aspect) {
    for (int y = height - 1; y >= 0; --y) {
      int from = source_row(y, options);
      if (from != y)
        std::memcpy(&out.pixels[static_cast<std::size_t>(y) * width],
                    &out.pixels[static_cast<std::size_t>(from) * width], static_cast<std::size_t>(width));
    }
  }
}

}  // namespace render
