// The PC's colour text mode (mode 3) as a program and a viewer see it: 25 rows of 80 cells, each
// cell a CP437 glyph (pc/cp437.h) and an attribute byte. The console model, the harness, the
// timeline and the renderers all name these; none of them needs another to know them.
//
// An attribute byte:  bit 7 blink | bits 6-4 background | bit 3 bright | bits 2-0 foreground.
// A text colour number (0-15) is bits 3-0 of it: three colour bits and the bright bit. Which
// colour a number shows is the VGA's business (pc/vga_palette.h).
#pragma once

#include <cstdint>
#include <string>

namespace pc {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

// A size in cells as messages say it, columns first: "80x25".
inline std::string size_text(int cols, int rows) { return std::to_string(cols) + "x" + std::to_string(rows); }
inline std::string screen_size_text() { return size_text(kCols, kRows); }

inline constexpr std::uint8_t kForegroundBits = 0x07;
inline constexpr std::uint8_t kBrightBit = 0x08;
inline constexpr std::uint8_t kBackgroundBits = 0x70;
inline constexpr std::uint8_t kBlinkBit = 0x80;  // or, under iCE colour, a bright background
inline constexpr int kBackgroundShift = 4;
inline constexpr std::uint8_t kColourBits = kForegroundBits | kBrightBit;  // a text colour, 0-15
inline constexpr int kTextColours = 16;

// What the mode switch leaves and SGR 0 restores: light grey on black.
inline constexpr std::uint8_t kDefaultAttribute = 0x07;

// The glyph of an empty cell.
inline constexpr std::uint8_t kSpace = 0x20;

// The colours (0-7) of the foreground and the background. With blink in force, bit 7 does
// not brighten the background.
constexpr std::uint8_t foreground(std::uint8_t attr) { return attr & kForegroundBits; }
constexpr std::uint8_t background(std::uint8_t attr) {
  return static_cast<std::uint8_t>((attr & kBackgroundBits) >> kBackgroundShift);
}
// The text colour (0-15) the background shows. A VGA in its default setting reads bit 7 as
// blink and shows the colour of bits 4-6; under iCE colour (the VGA's blink switched off, as
// art editors draw and SAUCE's iCE flag asks) bit 7 is the background's bright bit.
constexpr std::uint8_t shown_background(std::uint8_t attr, bool ice_colours) {
  return ice_colours ? static_cast<std::uint8_t>(attr >> kBackgroundShift) : background(attr);
}
// The text colour (0-15) the glyph's pixels show: the foreground and the bright bit.
constexpr std::uint8_t glyph_colour(std::uint8_t attr) { return attr & kColourBits; }
constexpr bool is_bright(std::uint8_t attr) { return (attr & kBrightBit) != 0; }
constexpr bool blinks(std::uint8_t attr) { return (attr & kBlinkBit) != 0; }

// The attribute with its foreground (or background) colour bits replaced by colour 0-7.
constexpr std::uint8_t with_foreground(std::uint8_t attr, int colour) {
  return static_cast<std::uint8_t>((attr & ~kForegroundBits) | (colour & kForegroundBits));
}
constexpr std::uint8_t with_background(std::uint8_t attr, int colour) {
  return static_cast<std::uint8_t>((attr & ~kBackgroundBits) |
                                   ((colour & kForegroundBits) << kBackgroundShift));
}

// Foreground and background colours exchanged; bright and blink keep their bits.
constexpr std::uint8_t swap_colours(std::uint8_t attr) {
  return static_cast<std::uint8_t>((attr & (kBrightBit | kBlinkBit)) |
                                   ((attr & kForegroundBits) << kBackgroundShift) |
                                   ((attr & kBackgroundBits) >> kBackgroundShift));
}

// A blank cell shows nothing and holds nothing a picture needs: a space on a black background,
// whatever its foreground. A space with bit 7 is not blank: it blinks, or under iCE colour
// it shows a bright background, and the picture rules must see it.
constexpr bool is_blank(std::uint8_t glyph, std::uint8_t attr) {
  return glyph == kSpace && (attr & (kBackgroundBits | kBlinkBit)) == 0;
}

}  // namespace pc
