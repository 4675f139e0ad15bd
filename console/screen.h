// The screen's shared vocabulary: its size (the PC's, pc/text_mode.h), a cell position and a
// cell. The scenes and the encoder speak only this, without the console model (console.h) that
// acts on bytes.
#pragma once

#include <array>
#include <cstdint>

#include "console/attribute.h"
#include "pc/text_mode.h"

namespace console {

using pc::kCols;
using pc::kRows;

// 1-based cell position, row 1 at the top.
struct Position {
  int row = 1;
  int col = 1;
  friend bool operator==(const Position&, const Position&) = default;
};

struct Cell {
  std::uint8_t glyph = kSpace;
  std::uint8_t attr = kDefaultAttribute;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// screen[row - 1][col - 1]
using Screen = std::array<std::array<Cell, kCols>, kRows>;

}  // namespace console
