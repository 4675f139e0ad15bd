#include "stream/sgr.h"

#include <stdexcept>

namespace stream {

std::string Sgr::bytes() const {
  std::string s = "\x1b[";
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i > 0) s += ';';
    s += std::to_string(params[i]);
  }
  s += 'm';
  return s;
}

std::uint8_t Sgr::apply(std::optional<std::uint8_t> base) const {
  // A fault of the encoder, never of its input: form_sgr begins with a reset whenever the
  // attribute it starts from is unknown.
  if (!base && (params.empty() || params.front() != 0)) {
    throw std::logic_error("an SGR without reset acts on an unknown attribute");
  }
  return console::apply_sgr(base.value_or(console::kDefaultAttribute), params);
}

Sgr form_sgr(std::optional<std::uint8_t> from, std::uint8_t to) {
  using namespace console;
  Sgr sgr;
  std::uint8_t base = kDefaultAttribute;
  if (!from || (is_bright(*from) && !is_bright(to))) {
    sgr.params.push_back(0);
  } else {
    base = *from;
  }
  if (is_bright(to) && !is_bright(base)) sgr.params.push_back(1);
  if (foreground(to) != foreground(base)) sgr.params.push_back(30 + ansi_index_of_colour(foreground(to)));
  if (background(to) != background(base)) sgr.params.push_back(40 + ansi_index_of_colour(background(to)));
  return sgr;
}

}  // namespace stream
