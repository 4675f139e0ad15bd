// Screen operations: what the scenes ask for, and what the encoder turns into bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/screen.h"

namespace stream {

using console::Position;

enum class OpKind {
  cell_write,     // cell, glyph, attr
  cursor_move,    // cell
  row_end_clear,  // cell, attr: ESC[K from this cell
  literal_join,   // bytes verbatim; cell = where they leave the cursor
};

struct Operation {
  OpKind kind = OpKind::cell_write;
  Position cell{};
  std::uint8_t glyph = 0;
  std::uint8_t attr = 0;
  std::string bytes;        // literal join only
  bool ends_with_anchor = false;  // literal join only: ESC[255D ESC[22B ESC[255D after CR LF
  bool line_limit = true;   // literal join only: whether the line limit is in force after it
};

inline Operation cell_write(int row, int col, std::uint8_t glyph, std::uint8_t attr) {
  return {OpKind::cell_write, {row, col}, glyph, attr, {}, false, true};
}
inline Operation cursor_move(int row, int col) {
  return {OpKind::cursor_move, {row, col}, 0, 0, {}, false, true};
}
inline Operation row_end_clear(int row, int col, std::uint8_t attr) {
  return {OpKind::row_end_clear, {row, col}, 0, attr, {}, false, true};
}
inline Operation literal_join(std::string bytes, Position after, bool ends_with_anchor,
                              bool line_limit = true) {
  return {OpKind::literal_join, after, 0, 0, std::move(bytes), ends_with_anchor, line_limit};
}

}  // namespace stream
