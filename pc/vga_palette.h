// How a text attribute becomes a colour on a VGA: the colour number (0-15) picks an entry of
// the attribute controller's palette, which names a DAC entry; the DAC entry holds red, green
// and blue. With the default attribute palette, colour 6 (brown) is DAC entry 20 and colours
// 8-15 are entries 56-63, so a fade that darkens the DAC darkens the text with it.
#pragma once

#include <array>
#include <cstdint>

#include "pc/dac.h"
#include "pc/text_mode.h"

namespace pc {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The DAC entry that shows text colour number `colour` (0-15) under the default attribute palette.
inline constexpr std::array<int, kTextColours> kDefaultAttributePalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                                           56, 57, 58, 59, 60, 61, 62, 63};

// 6-bit DAC component (0-63) to 8-bit (0-255), rounded: 42 (2Ah) gives 170, 63 gives 255.
constexpr std::uint8_t expand_dac_component(std::uint8_t six_bit) {
  return static_cast<std::uint8_t>((six_bit * 255 + 31) / 63);
}

// One DAC entry in 24-bit colour; 6-bit components are expanded, 8-bit ones taken as they are.
constexpr Rgb rgb_of_dac_entry(const Dac& dac, int entry) {
  const auto& e = dac.entries[static_cast<std::size_t>(entry & (kDacEntries - 1))];
  if (dac.eight_bit) return {e[0], e[1], e[2]};
  // A 6-bit DAC ignores the top two bits of what was written.
  return {expand_dac_component(e[0] & kSixBits), expand_dac_component(e[1] & kSixBits),
          expand_dac_component(e[2] & kSixBits)};
}

// A text colour number (0-15) as the DAC shows it through the default attribute palette.
constexpr Rgb rgb_of_colour(const Dac& dac, int colour) {
  return rgb_of_dac_entry(dac, kDefaultAttributePalette[static_cast<std::size_t>(colour & kColourBits)]);
}

// Text colour number (0-15) -> the colour it shows in under one DAC.
using TextColours = std::array<Rgb, kTextColours>;

// All sixteen text colours as `dac` shows them: what a frame or an image looks each up in.
constexpr TextColours text_colours(const Dac& dac) {
  TextColours colours;
  for (int c = 0; c < kTextColours; ++c) colours[static_cast<std::size_t>(c)] = rgb_of_colour(dac, c);
  return colours;
}

// The sixteen colours of a VGA just after the mode set: 00h-AAh-55h-FFh levels, colour 6 brown.
inline constexpr TextColours kVgaTextColours = text_colours(default_dac());

// The foreground (bits 0-3) and background (bits 4-6) of an attribute. Bit 7 is blink on a
// VGA in its default setting; it does not change the background colour.
inline Rgb foreground_of(const Dac& dac, std::uint8_t attr) { return rgb_of_colour(dac, glyph_colour(attr)); }
inline Rgb background_of(const Dac& dac, std::uint8_t attr) { return rgb_of_colour(dac, background(attr)); }

}  // namespace pc
