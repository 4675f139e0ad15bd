// Numbers in messages: 65535 -> "65,535" and 7 -> "07h", the same under every locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace io {

inline std::string grouped(std::size_t n) {
  const std::string digits = std::to_string(n);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// A byte as messages name it: 06h, 7Fh.
inline std::string hex_byte(std::uint8_t b) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string{kDigits[b >> 4], kDigits[b & 15], 'h'};
}

}  // namespace io
