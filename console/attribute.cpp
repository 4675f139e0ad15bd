/*
 * Folds SGR parameters into an attribute byte one at a time, for whole lists and, with blink and
 * reverse video added, for art.
 */
#include "console/attribute.h"

namespace console {

std::uint8_t apply_sgr(std::uint8_t base, std::span<const int> parameters) {
  if (parameters.empty()) return kDefaultAttribute;
  for (const int p : parameters) base = apply_sgr(base, p);
  return base;
}

Rendition apply_art_sgr(Rendition r, int parameter) {
  // Undoing the swap first lets each case edit logical colours; swapping again at the end means a
  // second 7 leaves them reversed instead of toggling.
  std::uint8_t logical = r.reverse ? swap_colours(r.attr) : r.attr;
  switch (parameter) {
    case 0: r.reverse = false; break;
    case 5: logical |= kBlinkBit; break;
    case 7: r.reverse = true; break;
    case 22: logical &= static_cast<std::uint8_t>(~kBrightBit); break;
    case 25: logical &= static_cast<std::uint8_t>(~kBlinkBit); break;
    case 27: r.reverse = false; break;
    case 39: logical = with_foreground(logical, 7); break;
    case 49: logical = with_background(logical, 0); break;
    default: break;
  }
  logical = apply_sgr(logical, parameter);  // 0, 1, 30-37, 40-47; nothing for the rest
  r.attr = r.reverse ? swap_colours(logical) : logical;
  return r;
}

}  // namespace console
