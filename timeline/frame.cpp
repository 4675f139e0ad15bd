#include "timeline/frame.h"

#include "console/attribute.h"

namespace timeline {

Frame frame_of(const console::Screen& screen, const emu::Dac& dac) {
  // Sixteen colours cover every attribute; look each up once.
  std::array<Rgb, 16> colours;
  for (int c = 0; c < 16; ++c) colours[static_cast<std::size_t>(c)] = rgb_of_colour(dac, c);
  Frame frame;
  for (int row = 0; row < console::kRows; ++row) {
    for (int col = 0; col < console::kCols; ++col) {
      const console::Cell& cell = screen[row][col];
      frame[row][col] = {cell.glyph, colours[console::glyph_colour(cell.attr)],
                          colours[console::background(cell.attr)]};
    }
  }
  return frame;
}

}  // namespace timeline
