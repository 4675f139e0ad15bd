// The dissolve order of scene 2: cells in a seeded random order, except that the last few are
// swept in row-major order, so a pass ends in a short top-to-bottom run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "console/screen.h"

namespace stream {

using console::Position;

// Our random source. std::mt19937's raw output is fixed by the C++ standard, and every number
// we draw from it goes through the explicit arithmetic below (no library distributions), so a
// seed gives the same order with every compiler and library.
struct RandomSource {
  std::mt19937 engine;
  explicit RandomSource(std::uint32_t seed) : engine(seed) {}
  // A uniform number in [0, bound), bound > 0, by rejecting the incomplete top range.
  std::uint32_t below(std::uint32_t bound);
};

// Seeds for independent sequences from one user seed: the draw and the erase of scene 2 each
// get their own, so neither order is derived from the other.
std::uint32_t derive_seed(std::uint32_t seed, std::uint32_t sequence);

// `cells` in random order until `sweep` are left, then those `sweep` cells in row-major order
// (rows top to bottom, columns left to right). Each cell appears exactly once.
std::vector<Position> dissolve_order(std::vector<Position> cells, std::size_t sweep,
                                     RandomSource& random);

}  // namespace stream
