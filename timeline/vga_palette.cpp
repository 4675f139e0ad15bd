#include "timeline/vga_palette.h"

namespace timeline {

Rgb rgb_of_dac_entry(const emu::Dac& dac, int entry) {
  const auto& e = dac.entries[static_cast<std::size_t>(entry & 0xFF)];
  if (dac.eight_bit) return {e[0], e[1], e[2]};
  // A 6-bit DAC ignores the top two bits of what was written.
  return {expand_dac_component(e[0] & 0x3F), expand_dac_component(e[1] & 0x3F),
          expand_dac_component(e[2] & 0x3F)};
}

Rgb rgb_of_colour(const emu::Dac& dac, int colour) {
  return rgb_of_dac_entry(dac, kDefaultAttributePalette[static_cast<std::size_t>(colour & 0x0F)]);
}

}  // namespace timeline
