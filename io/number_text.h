// Numbers in messages: 65535 -> "65,535", 7 -> "07h", 0x3C9 -> "3C9", the same under every
// locale.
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

// `value` in upper-case hexadecimal, zero padded to `digits` digits (more when it needs them):
// hex_digits(0x110, 4) is "0110", hex_digits(0x3C9, 3) "3C9".
inline std::string hex_digits(unsigned value, int digits) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (; value != 0 || digits > 0; value >>= 4, --digits) text.insert(text.begin(), kDigits[value & 15]);
  return text;
}

// The last line of a list cut short after its first `shown` of `total` entries:
// "... and 10 more (30 in all)".
inline std::string and_more(std::size_t shown, std::size_t total) {
  return "... and " + grouped(total - shown) + " more (" + grouped(total) + " in all)";
}

// A byte as messages name it: 06h, 7Fh.
inline std::string hex_byte(std::uint8_t b) { return hex_digits(b, 2) + 'h'; }

}  // namespace io
