/*
 * Builds one tall image from text rows by running the one-screen rasterizer over a screenful at a
 * time and copying the used lines below the earlier ones. The buffer has its final, stretched
 * height from the start, and the stretch is then done inside it.
 */
#include "render/canvas_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace render {

Image rasterize_rows(std::span<const CanvasRow> rows, int columns, const std::array<Glyph, 256>& glyphs,
                     const RasterOptions& options) {
  // The rasterizer draws one screen; the rows are drawn a screen at a time, unstretched.
  RasterOptions flat = options;
  flat.aspect = false;
  const int width = columns * cell_width(flat);
  const int screen_width = image_width(flat);
  const int count = static_cast<int>(rows.size());
  const int glyph_height = flat.glyph_height;
  const int flat_height = count * glyph_height;

  Image image;
  image.width = width;
  // The flat lines are written to this buffer first, so aspect_stretch must be at least 1 for them
  // to fit.
  image.height = options.aspect ? static_cast<int>(std::lround(flat_height * options.aspect_stretch)) : flat_height;
  image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));

  Image screen_image;
  for (int first = 0; first < count; first += console::kRows) {
    console::Screen screen{};
    // With 25-row screens, 60 rows are drawn as 25, 25 and 10.
    const int on_screen = std::min(console::kRows, count - first);
    std::copy_n(rows.begin() + first, on_screen, screen.begin());
    rasterize(screen, glyphs, flat, screen_image);
    for (int y = 0; y < on_screen * glyph_height; ++y) {
      std::memcpy(&image.pixels[static_cast<std::size_t>(first * glyph_height + y) * static_cast<std::size_t>(width)],
                  &screen_image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(screen_width)],
                  static_cast<std::size_t>(width));
    }
  }
  if (options.aspect) {
    // From the bottom up, so that no source row is overwritten before it is copied.
    for (int y = image.height - 1; y >= 0; --y) {
      const int from = static_cast<int>(static_cast<long long>(y) * flat_height / image.height);
      if (from != y)
        std::memcpy(&image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)],
                    &image.pixels[static_cast<std::size_t>(from) * static_cast<std::size_t>(width)],
                    static_cast<std::size_t>(width));
    }
  }
  return image;
}

}  // namespace render
