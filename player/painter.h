// The bytes the player sends to a terminal. Everything here is formed by the player itself:
// absolute cursor positions, colour SGRs and UTF-8 glyphs. Nothing the emulated program wrote
// is ever passed on, so its output cannot set a title, write the clipboard or remap keys.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "timeline/frame.h"

namespace player {

// The player draws in the timeline's terms.
using timeline::Frame;
using timeline::FrameCell;
using pc::Rgb;

enum class ColorMode { truecolor, palette256, palette16 };

// From the environment, as terminals announce themselves: COLORTERM=truecolor or 24bit gives
// 24-bit colour, a TERM naming 256color gives the 256-colour palette, anything else 16 colours.
ColorMode color_mode_from_environment(const char* colorterm, const char* term);
// "truecolor" / "24bit", "256", "16"; nullopt for anything else.
std::optional<ColorMode> parse_color_mode(std::string_view name);

// A colour as the terminal is told it: 0xRRGGBB, a 256-colour index, or a text colour number 0-15.
std::uint32_t terminal_colour(ColorMode mode, Rgb rgb);

// What the terminal shows, so that a new frame sends only the cells that differ.
struct Painter {
  struct Shown {
    std::uint8_t glyph;
    std::uint32_t fg, bg;
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  ColorMode mode = ColorMode::truecolor;
  std::array<std::array<Shown, console::kCols>, console::kRows> shown{};
  bool shown_known = false;             // false until the first frame is drawn whole
  std::optional<std::uint32_t> pen_fg, pen_bg;   // colours the terminal draws in now
  std::optional<console::Position> cursor;       // where the terminal's cursor stands, if known
  // A line of our own below the screen (row 26), such as an art file's SAUCE title: UTF-8 of
  // printable characters only, cut at 80. Drawn only where the terminal has that row.
  std::string caption;
  bool caption_below = false;
};

// What every drawing from scratch starts with: default attributes, the cursor hidden, the
// screen cleared.
inline constexpr std::string_view kStartDrawing = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";

// kStartDrawing, then the caption below the screen.
std::string begin_sequence(Painter& painter);
// The bytes that bring the terminal from what it shows to `frame`; empty when nothing changed.
std::string paint(Painter& painter, const Frame& frame);
// The caption in place of the screen's last row, for a terminal without a line below the
// screen; the painter forgets that row, so that the next paint() draws it again.
std::string caption_on_last_row(Painter& painter);
// Resets attributes, puts the cursor on (row, col) and shows it again; row 26 is the line
// below the screen (below the caption when there is one).
std::string end_sequence(Painter& painter, console::Position cursor);
// What puts the terminal back in order from any state: attributes reset, cursor shown.
inline constexpr std::string_view kRestoreSequence = "\x1b[0m\x1b[?25h";

}  // namespace player
