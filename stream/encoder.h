// The stream encoder: screen operations in, bytes out, cut into stream lines of at most
// console::kLineLimit bytes before their line break (console::kMaxLineBytes with it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "console/stream_rules.h"
#include "stream/operation.h"

namespace stream {

struct Encoder {
  std::string out;                       // bytes emitted so far
  Position cursor{1, 1};                 // where the console's cursor stands after `out`
  std::optional<std::uint8_t> attr;      // tracked attribute; unset at start and after joins
  int line_length = 0;                   // bytes since the last LF
  int canvas_top = 1;                    // 22 rows above the row the last anchor ended on
  bool line_limit = true;                // false while the closing credit line is encoded
};

// Encodes one operation, appending to e.out. Throws std::invalid_argument, before writing a
// byte, for: a cell write, cursor move or row-end clear outside the canvas while the line limit
// is in force (outside the screen otherwise); a character for the canvas's bottom-right cell,
// or for (25, 80); an attribute with the blink bit; a literal join that leaves the cursor off
// the screen or claims an anchor sequence it does not end with. It also throws when a line
// break is needed while the cursor stands outside the canvas, where a join has left it. These
// are faults of the caller's (a logic error): the scenes form no such operation from a picture
// that keeps the picture rules.
void encode(Encoder& e, const Operation& op);

// Encodes a whole list from a fresh encoder and returns the bytes.
std::string encode(std::span<const Operation> ops);

}  // namespace stream
