#include "render/canvas_png.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/png_writer.h"

namespace render {

std::vector<std::uint8_t> render_canvas_png(const Canvas& canvas, const Look& look, const Palette& palette) {
  // The rasterizer draws one screen; the canvas is drawn a screen at a time, unstretched, and
  // the stretch applied once to the whole height, so that every row is stretched alike.
  RasterOptions flat = look.raster;
  flat.aspect = false;
  const int cw = cell_width(flat);
  const int width = canvas.columns * cw;
  const int screen_width = image_width(flat);
  const int rows = static_cast<int>(canvas.rows.size());
  const int flat_height = rows * kGlyphHeight;

  Image image;
  image.width = width;
  image.height = look.raster.aspect ? static_cast<int>(std::lround(flat_height * kAspectStretch)) : flat_height;
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);

  Image screen_image;
  for (int first = 0; first < rows; first += console::kRows) {
    console::Screen screen{};
    const int count = std::min(console::kRows, rows - first);
    std::copy_n(canvas.rows.begin() + first, count, screen.begin());
    rasterize(screen, look.glyphs, flat, screen_image);
    for (int y = 0; y < count * kGlyphHeight; ++y) {
      std::memcpy(&image.pixels[static_cast<std::size_t>(first * kGlyphHeight + y) * width],
                  &screen_image.pixels[static_cast<std::size_t>(y) * screen_width], static_cast<std::size_t>(width));
    }
  }
  if (look.raster.aspect) {
    // From the bottom up, so that no source row is overwritten before it is copied.
    for (int y = image.height - 1; y >= 0; --y) {
      const int from = static_cast<int>(static_cast<long long>(y) * flat_height / image.height);
      if (from != y)
        std::memcpy(&image.pixels[static_cast<std::size_t>(y) * width],
                    &image.pixels[static_cast<std::size_t>(from) * width], static_cast<std::size_t>(width));
    }
  }
  return encode_png(image, palette);
}

}  // namespace render
