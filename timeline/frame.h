// A screen as it looks: each cell's glyph with the 24-bit colours the DAC gives its attribute.
// The terminal player and the renderer both draw from this.
#pragma once

#include <array>
#include <cstdint>

#include "console/console.h"
#include "pc/dac.h"
#include "pc/vga_palette.h"
#include "timeline/playback.h"

namespace timeline {

struct FrameCell {
  std::uint8_t glyph = 0x20;  // CP437 byte
  pc::Rgb fg, bg;
  friend bool operator==(const FrameCell&, const FrameCell&) = default;
};

// frame[row - 1][col - 1], like console::Screen.
using Frame = std::array<std::array<FrameCell, console::kCols>, console::kRows>;

// `ice_colours`: attribute bit 7 brightens the background instead of blinking.
Frame frame_of(const console::Screen& screen, const pc::Dac& dac, bool ice_colours = false);

// What a playback shows now: the start screen or the console, in the palette in force.
inline Frame frame_of(const Playback& playback) {
  return frame_of(visible_screen(playback), playback.now.dac, playback.recording->ice_colours);
}

}  // namespace timeline
