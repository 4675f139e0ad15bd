// The stream encoder: screen operations in, bytes out, cut into stream lines of at most
// 66 bytes before their line break (69 with it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "stream/operation.h"

namespace stream {

inline constexpr int kLineLimit = 66;

struct Encoder {
  std::string out;                       // bytes emitted so far
  Position cursor{1, 1};                 // where the console's cursor stands after `out`
  std::optional<std::uint8_t> attr;      // tracked attribute; unset at start and after joins
  int line_length = 0;                   // bytes since the last LF
  int canvas_top = 1;                    // 22 rows above the row the last anchor ended on
  bool line_limit = true;                // false while the closing credit line is encoded
};

// Encodes one operation, appending to e.out.
void encode(Encoder& e, const Operation& op);

// Encodes a whole list from a fresh encoder and returns the bytes.
std::string encode(std::span<const Operation> ops);

}  // namespace stream
