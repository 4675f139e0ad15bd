// Numbers in messages: 65535 -> "65,535", the same under every locale.
#pragma once

#include <cstddef>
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

}  // namespace io
