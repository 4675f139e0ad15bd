// The ANSI colour table and the one meaning of the SGR parameters, shared by the console model,
// the encoder that tracks the console's attribute, the art loader, the player and the renderer.
// What the bits of an attribute byte mean is the PC's text mode (pc/text_mode.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "pc/text_mode.h"

namespace console {

// The attribute byte is the PC's (pc/text_mode.h); the console and its users name its parts
// through this namespace too.
using pc::kBackgroundBits;
using pc::kBackgroundShift;
using pc::kBlinkBit;
using pc::kBrightBit;
using pc::kColourBits;
using pc::kDefaultAttribute;
using pc::kForegroundBits;
using pc::kSpace;
using pc::kTextColours;
using pc::background;
using pc::blinks;
using pc::foreground;
using pc::glyph_colour;
using pc::is_blank;
using pc::is_bright;
using pc::shown_background;
using pc::swap_colours;
using pc::with_background;
using pc::with_foreground;

// ANSI colour index (the n of SGR 3n and 4n) -> the three colour bits of a text colour. From
// bit 0, ANSI counts red, green, blue and the VGA blue, green, red, so the table is its own
// inverse.
inline constexpr std::array<std::uint8_t, 8> kColourOfAnsiIndex = {0, 4, 2, 6, 1, 5, 3, 7};

// The ANSI index of a text colour's three colour bits; the bright bit plays no part.
constexpr int ansi_index_of_colour(int colour) { return kColourOfAnsiIndex[colour & kForegroundBits]; }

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
