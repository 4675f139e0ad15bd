/*
 * Turns console attributes into plain colours cell by cell, so code that draws a frame needs
 * neither the palette nor the attribute bits.
 */
#include "timeline/frame.h"

#include "console/attribute.h"

namespace timeline {

Frame frame_of(const console::Screen& screen, const pc::Dac& dac, bool ice_colours) {
  // Sixteen colours cover every attribute; look each up once.
  const pc::TextColours colours = pc::text_colours(dac);
  Frame frame;
  for (int row = 0; row < console::kRows; ++row) {
    for (int col = 0; col < console::kCols; ++col) {
      const console::Cell& cell = screen[row][col];
      // The iCE flag reaches only the background lookup.
      frame[row][col] = {cell.glyph, colours[console::glyph_colour(cell.attr)],
                          colours[console::shown_background(cell.attr, ice_colours)]};
    }
  }
  return frame;
}

}  // namespace timeline
