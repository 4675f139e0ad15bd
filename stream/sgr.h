// SGR sequences as we form them, for the stream's encoder and the .ans writer
// (render/ansimation.cpp): from the tracked attribute (or none) to a target, with the
// parameters in the order 0, 1, 5, foreground, background. What the parameters do is the
// console's own meaning (console/attribute.h), so the tracked attribute cannot drift from the
// console's. Only the .ans writer forms 5 (blink): the encoder refuses a blinking attribute
// before it forms an SGR.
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

// The reset form (leading 0, base 07h) is used when `from` is unset or when the bright or the
// blink bit has to go off, since no other parameter we form turns them off; otherwise only
// what changes. The stream's form.
Sgr form_sgr(std::optional<std::uint8_t> from, std::uint8_t to);

// The shorter of the reset form and the changes alone (the reset form on a tie), or nothing
// when `from` is `to`: the .ans writer's form, where bytes cost a reader's time.
Sgr shortest_sgr(std::uint8_t from, std::uint8_t to);

}  // namespace stream
