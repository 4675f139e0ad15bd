// Reading back what the renderer wrote, through libpng and giflib, as plain RGB pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/raster.h"

namespace render_test {

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<render::Rgb> pixels;
  render::Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  friend bool operator==(const RgbPicture&, const RgbPicture&) = default;
};

// Fails the calling test (and returns an empty picture) when the file cannot be read.
RgbPicture read_png(const std::string& path);

// Each GIF frame composited over the frames before it, as a viewer draws them.
struct GifFrame {
  long start_cs = 0;
  long delay_cs = 0;
  RgbPicture picture;
};
struct GifMovie {
  std::vector<GifFrame> frames;
  bool loops = false;
  long total_cs() const { return frames.empty() ? 0 : frames.back().start_cs + frames.back().delay_cs; }
};
GifMovie read_gif(const std::string& path);

// The colours of an image of text colour numbers under a palette.
RgbPicture colours_of(const render::Image& image, const render::Palette& palette);

// A file name in the test binary's folder, unique per test.
std::string temp_path(const std::string& suffix);

// Writes bytes to a file, replacing it.
void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace render_test
