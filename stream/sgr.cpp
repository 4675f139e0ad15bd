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
  std::uint8_t a = base.value_or(0x07);
  if (!base && (params.empty() || params.front() != 0)) {
    throw std::logic_error("an SGR without reset acts on an unknown attribute");
  }
  for (const int p : params) {
    if (p == 0) {
      a = 0x07;
    } else if (p == 1) {
      a |= 0x08;
    } else if (p >= 30 && p <= 37) {
      a = static_cast<std::uint8_t>((a & ~0x07) | kAnsiIndexOfColour[p - 30]);
    } else if (p >= 40 && p <= 47) {
      a = static_cast<std::uint8_t>((a & ~0x70) | (kAnsiIndexOfColour[p - 40] << 4));
    }
  }
  return a;
}

Sgr form_sgr(std::optional<std::uint8_t> from, std::uint8_t to) {
  Sgr sgr;
  std::uint8_t base = 0x07;
  if (!from || ((*from & 0x08) && !(to & 0x08))) {
    sgr.params.push_back(0);
  } else {
    base = *from;
  }
  if ((to & 0x08) && !(base & 0x08)) sgr.params.push_back(1);
  if ((to & 0x07) != (base & 0x07)) sgr.params.push_back(30 + kAnsiIndexOfColour[to & 0x07]);
  if ((to & 0x70) != (base & 0x70)) sgr.params.push_back(40 + kAnsiIndexOfColour[(to >> 4) & 0x07]);
  return sgr;
}

}  // namespace stream
