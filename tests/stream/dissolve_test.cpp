#include "stream/dissolve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using stream::Position;

bool row_major(Position a, Position b) { return a.row != b.row ? a.row < b.row : a.col < b.col; }

std::vector<Position> rows(int top, int bottom) {
  std::vector<Position> cells;
  for (int r = top; r <= bottom; ++r)
    for (int c = 1; c <= 80; ++c) cells.push_back({r, c});
  return cells;
}

std::vector<Position> order_for(std::uint32_t seed, std::size_t sweep) {
  stream::RandomSource random(seed);
  return stream::dissolve_order(rows(3, 25), sweep, random);
}

TEST(Dissolve, EachCellOnceAndTheLastNInRowMajorOrder) {
  for (std::size_t sweep : {std::size_t{16}, std::size_t{48}}) {
    SCOPED_TRACE("sweep " + std::to_string(sweep));
    const std::vector<Position> order = order_for(7, sweep);
    ASSERT_EQ(order.size(), 1840u);
    std::vector<Position> sorted = order;
    std::sort(sorted.begin(), sorted.end(), row_major);
    EXPECT_EQ(sorted, rows(3, 25));
    const auto tail = order.end() - static_cast<std::ptrdiff_t>(sweep);
    EXPECT_TRUE(std::is_sorted(tail, order.end(), row_major));
    // The sweep is exactly that long: a longer one would put the cell before it in row-major
    // order with the sweep's first for every seed; a random part does so only by chance.
    bool random_before_sweep = false;
    for (std::uint32_t seed = 1; seed <= 20 && !random_before_sweep; ++seed) {
      const std::vector<Position> other = order_for(seed, sweep);
      const auto first_swept = other.end() - static_cast<std::ptrdiff_t>(sweep);
      random_before_sweep = row_major(*first_swept, *(first_swept - 1));
    }
    EXPECT_TRUE(random_before_sweep);
    // The random part really is random: no long sorted run at its start.
    EXPECT_FALSE(std::is_sorted(order.begin(), order.begin() + 8, row_major));
  }
}

TEST(Dissolve, FewerCellsThanTheSweepAreAllSwept) {
  stream::RandomSource random(1);
  const std::vector<Position> cells = {{9, 9}, {4, 1}, {4, 2}};
  EXPECT_EQ(stream::dissolve_order(cells, 16, random),
            (std::vector<Position>{{4, 1}, {4, 2}, {9, 9}}));
}

TEST(Dissolve, SameSeedSameOrderOtherSeedOtherOrder) {
  EXPECT_EQ(order_for(1994, 48), order_for(1994, 48));
  EXPECT_NE(order_for(1994, 48), order_for(1995, 48));
}

TEST(Dissolve, OrderIsPinnedForAKnownSeed) {
  // Any change to the draws (another distribution, another shuffle, a standard library whose
  // engine differed) changes every stream built from this seed; the first cells of the order
  // catch it.
  const std::vector<Position> order = order_for(1994, 48);
  EXPECT_EQ(std::vector<Position>(order.begin(), order.begin() + 4),
            (std::vector<Position>{{21, 23}, {4, 25}, {3, 21}, {15, 65}}));
  EXPECT_EQ(stream::derive_seed(1994, 0), 3144491078u);
  EXPECT_EQ(stream::derive_seed(1994, 1), 416574586u);
}

TEST(Dissolve, DerivedSeedsAreIndependent) {
  EXPECT_NE(stream::derive_seed(1994, 0), stream::derive_seed(1994, 1));
  EXPECT_NE(stream::derive_seed(1994, 0), stream::derive_seed(1995, 0));
  EXPECT_EQ(stream::derive_seed(1994, 1), stream::derive_seed(1994, 1));
}

TEST(Dissolve, BelowStaysInRangeAndReachesEveryValue) {
  stream::RandomSource random(3);
  std::vector<int> seen(7, 0);
  for (int i = 0; i < 700; ++i) {
    std::uint32_t x = random.below(7);
    ASSERT_LT(x, 7u);
    ++seen[x];
  }
  for (int n : seen) EXPECT_GT(n, 50);
}

}  // namespace
