#include "stream/dissolve.h"

#include <algorithm>

namespace stream {

std::uint32_t RandomSource::below(std::uint32_t bound) {
  // 2^32 mod bound, computed in 32-bit unsigned arithmetic: values under it would make the
  // low residues more likely than the others.
  const std::uint32_t reject_under = static_cast<std::uint32_t>(-bound) % bound;
  for (;;) {
    std::uint32_t x = static_cast<std::uint32_t>(engine());
    if (x >= reject_under) return x % bound;
  }
}

std::uint32_t derive_seed(std::uint32_t seed, std::uint32_t sequence) {
  // A 64-bit finaliser over (seed, sequence): nearby seeds give unrelated engine states.
  std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32 | sequence) + 0x9E3779B97F4A7C15u;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  z ^= z >> 31;
  return static_cast<std::uint32_t>(z >> 32);
}

std::vector<Position> dissolve_order(std::vector<Position> cells, std::size_t sweep,
                                     RandomSource& random) {
  const std::size_t random_part = cells.size() > sweep ? cells.size() - sweep : 0;
  // A partial Fisher-Yates shuffle: position i takes a random one of the cells not yet taken.
  for (std::size_t i = 0; i < random_part; ++i) {
    auto left = static_cast<std::uint32_t>(cells.size() - i);
    std::swap(cells[i], cells[i + random.below(left)]);
  }
  std::sort(cells.begin() + static_cast<std::ptrdiff_t>(random_part), cells.end(),
            [](Position a, Position b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
  return cells;
}

}  // namespace stream
