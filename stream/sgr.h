// SGR sequences as the encoder forms them: from the tracked attribute (or none) to a target,
// with the parameters in the order 0, 1, foreground, background.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace stream {

// ANSI colour index <-> text-mode colour number; the mapping is its own inverse.
inline constexpr std::uint8_t kAnsiIndexOfColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

inline bool background_black(std::uint8_t attr) { return (attr & 0x70) == 0; }

struct Sgr {
  std::vector<int> params;
  std::string bytes() const;                            // ESC[p;p;...m
  // The attribute after the SGR acts on `base` (unset only where the SGR starts with 0).
  std::uint8_t apply(std::optional<std::uint8_t> base) const;
};

// The reset form (leading 0, base 07h) is used when `from` is unset or when bit 3 has to go off,
// since no other parameter the stream uses turns it off.
Sgr form_sgr(std::optional<std::uint8_t> from, std::uint8_t to);

}  // namespace stream
