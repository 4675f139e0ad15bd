// The ellipse order of scene 1: the logo grows ring by ring from kEllipseCentre, (13, 41), and
// its erase shrinks it back in the exact reverse. The rings come from a table of sines rounded
// to 1/1024, not from the exact ellipse, so the order is the same on every machine.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "stream/scene_geometry.h"

namespace stream {

// S(theta) = 1024 * sin(theta degrees), rounded to the nearest integer, theta = 0..90.
const std::array<int, 91>& sine_table();

// H(R, y): the largest x = R*C(theta)/1024 among the theta whose y = R*S(theta)/2048 equals y
// (both divisions rounded down); unset where no theta gives this y.
std::optional<int> half_width(int radius, int y);

// The smallest R whose ellipse holds the cell (dx <= H(R, dy)), with dx = |col - 41| and
// dy = |row - 13|.
int ring_of(Position cell);

// All 1,840 cells of the logo canvas (rows 2-24) in ellipse order: by ring; within a ring by
// row in the sequence 13, 12, 14, 11, 15, ...; within a row left to right.
std::vector<Position> ellipse_order();

}  // namespace stream
