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

namespace {

// What turns `base` into `to` without a reset: bright and blink on, the colours that differ.
void add_changes(Sgr& sgr, std::uint8_t base, std::uint8_t to) {
  using namespace console;
  if (is_bright(to) && !is_bright(base)) sgr.params.push_back(1);
  if (blinks(to) && !blinks(base)) sgr.params.push_back(5);
  if (foreground(to) != foreground(base)) sgr.params.push_back(30 + ansi_index_of_colour(foreground(to)));
  if (background(to) != background(base)) sgr.params.push_back(40 + ansi_index_of_colour(background(to)));
}

bool bit_goes_off(std::uint8_t from, std::uint8_t to) {
  return (console::is_bright(from) && !console::is_bright(to)) || (console::blinks(from) && !console::blinks(to));
}

Sgr reset_form(std::uint8_t to) {
  Sgr sgr{{0}};
  add_changes(sgr, console::kDefaultAttribute, to);
  return sgr;
}

}  // namespace

Sgr form_sgr(std::optional<std::uint8_t> from, std::uint8_t to) {
  if (!from || bit_goes_off(*from, to)) return reset_form(to);
  Sgr sgr;
  add_changes(sgr, *from, to);
  return sgr;
}

Sgr shortest_sgr(std::uint8_t from, std::uint8_t to) {
  if (from == to) return {};
  Sgr reset = reset_form(to);
  if (bit_goes_off(from, to)) return reset;
  Sgr changes;
  add_changes(changes, from, to);
  return changes.bytes().size() < reset.bytes().size() ? changes : reset;
}

}  // namespace stream
