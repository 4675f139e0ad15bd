// SGR sequences as the encoder forms them: from the tracked attribute (or none) to a target,
// with the parameters in the order 0, 1, foreground, background. What the parameters do is
// the console's own meaning (console/attribute.h), so the tracked attribute cannot drift from
// the console's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/attribute.h"

namespace stream {

inline bool background_black(std::uint8_t attr) { return console::background(attr) == 0; }

struct Sgr {
  std::vector<int> params;
  std::string bytes() const;                            // ESC[p;p;...m
  // The attribute after the SGR acts on `base` (unset only where the SGR starts with 0).
  std::uint8_t apply(std::optional<std::uint8_t> base) const;
};

// The reset form (leading 0, base 07h) is used when `from` is unset or when the bright bit has
// to go off, since no other parameter the stream uses turns it off.
Sgr form_sgr(std::optional<std::uint8_t> from, std::uint8_t to);

}  // namespace stream
