// Draws a text screen as a VGA in mode 3 would: 8 x 16 (or 9 x 16) pixel cells from a CP437
// font, each pixel a text colour number 0-15 that a palette turns into a colour.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/console.h"
#include "pc/vga_palette.h"
#include "render/font.h"

namespace render {

using Rgb = pc::Rgb;

// Text colour number (attribute nibble) -> the colour it shows in at one moment.
using Palette = pc::TextColours;

inline constexpr double kAspectStretch = 1.35;

struct RasterOptions {
  bool nine_pixel_columns = false;  // 720 x 400: the VGA's ninth column
  bool aspect = false;              // stretch rows by aspect_stretch, as the screen fills a 4:3 display
  int glyph_height = kGlyphHeight;  // pixel rows of a cell: 16, or 14 and 8 for other faces (font.h)
  double aspect_stretch = kAspectStretch;  // 720 x 400 on 4:3 is 1.35; 640 x 350 is 480 / 350
  bool ice_colours = false;         // bit 7 brightens the background instead of blinking
};

// One pixel per byte, row by row, each a text colour number.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

int cell_width(const RasterOptions& options);
int image_width(const RasterOptions& options);
int image_height(const RasterOptions& options);
// The pixel row of the unstretched picture (25 cells high) that image row y shows.
int source_row(int y, const RasterOptions& options);

// Draws `screen` into `out` (resized as needed). Foreground is attribute bits 0-3, background
// bits 4-6; bit 7 is the background's bright bit under iCE colour, and otherwise (blink) drawn
// as steady text.
void rasterize(const console::Screen& screen, const std::array<Glyph, 256>& glyphs,
               const RasterOptions& options, Image& out);

}  // namespace render
