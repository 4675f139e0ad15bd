// Text-mode attributes: what the bits of an attribute byte mean, the ANSI colour table, and the
// one meaning of the SGR parameters, shared by the console model, the encoder that tracks the
// console's attribute, the art loader, the player and the renderer.
//
// An attribute byte:  bit 7 blink | bits 6-4 background | bit 3 bright | bits 2-0 foreground.
// A text colour number (0-15) is bits 3-0 of it: three colour bits and the bright bit.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace console {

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

// ANSI colour index (the n of SGR 3n and 4n) -> the three colour bits of a text colour. From
// bit 0, ANSI counts red, green, blue and the VGA blue, green, red, so the table is its own
// inverse.
inline constexpr std::array<std::uint8_t, 8> kColourOfAnsiIndex = {0, 4, 2, 6, 1, 5, 3, 7};

// The ANSI index of a text colour's three colour bits; the bright bit plays no part.
constexpr int ansi_index_of_colour(int colour) { return kColourOfAnsiIndex[colour & kForegroundBits]; }

// The colours (0-7) of the foreground and the background. With blink in force, bit 7 does
// not brighten the background.
constexpr std::uint8_t foreground(std::uint8_t attr) { return attr & kForegroundBits; }
constexpr std::uint8_t background(std::uint8_t attr) {
  return static_cast<std::uint8_t>((attr & kBackgroundBits) >> kBackgroundShift);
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

// The SGR parameters a DOS console and our stream share: 0 restores the default attribute,
// 1 sets the bright bit, 30-37 and 40-47 set the foreground and background. Any other
// parameter changes nothing here.
constexpr std::uint8_t apply_sgr(std::uint8_t attr, int parameter) {
  if (parameter == 0) return kDefaultAttribute;
  if (parameter == 1) return static_cast<std::uint8_t>(attr | kBrightBit);
  if (parameter >= 30 && parameter <= 37) return with_foreground(attr, kColourOfAnsiIndex[parameter - 30]);
  if (parameter >= 40 && parameter <= 47) return with_background(attr, kColourOfAnsiIndex[parameter - 40]);
  return attr;
}

// The attribute after a whole parameter list acts on `base`; an empty list is SGR 0.
std::uint8_t apply_sgr(std::uint8_t base, std::span<const int> parameters);

// What an art editor's SGR parameters do besides, as a DOS ANSI driver maps them: 5 and 25 set
// and clear blink, 22 clears bright, 39 and 49 restore foreground 7 and background 0, and 7
// shows the colours swapped until 27 or 0 (see Rendition). 23, 24 and 26 change nothing.
//
// Reverse video: the attribute is kept as shown, plus a flag. While the flag is set, the
// colours the parameters name are the logical ones: 30-37 and 39 change the logical
// foreground, which shows as the background, and 40-47 and 49 the logical background.
struct Rendition {
  std::uint8_t attr = kDefaultAttribute;  // as shown
  bool reverse = false;
};
Rendition apply_art_sgr(Rendition rendition, int parameter);

}  // namespace console
