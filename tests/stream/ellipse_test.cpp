/*
 * Pins the order that takes rows 2-24 outward from (13, 41), ring by ring, so that a change of
 * rounding or of the order within a ring shows. The checks build up from sine table entries to
 * half-widths, then to the ring of a cell and the whole order. Most expected values are written
 * out; one test works the rings out again in exact integers.
 */
#include "stream/ellipse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using stream::Position;

TEST(SineTable, RoundedEntries) {
  // An entry is 1024 times the sine of its index in degrees, rounded to nearest: 1 gives 17.87, so
  // 18, and 89 gives 1023.84, so already the full 1024.
  const auto& s = stream::sine_table();
  EXPECT_EQ(s[0], 0);
  EXPECT_EQ(s[1], 18);
  EXPECT_EQ(s[2], 36);
  EXPECT_EQ(s[30], 512);
  EXPECT_EQ(s[88], 1023);
  EXPECT_EQ(s[89], 1024);
  EXPECT_EQ(s[90], 1024);
}

TEST(HalfWidth, CheckTable) {
  struct Case {
    int radius;
    std::vector<int> widths;  // H(R, 0), H(R, 1), ...; undefined beyond
  };
  const std::vector<Case> cases = {
      {1, {1}},
      {2, {2, 0}},
      {3, {3, 2}},
      {4, {4, 3, 0}},
      {5, {5, 4, 2}},
      {6, {6, 5, 4, 0}},
      {10, {10, 9, 9, 7, 5, 0}},
      {20, {20, 19, 19, 19, 18, 17, 15, 14, 11, 8, 0}},
      {46, {46, 45, 45, 45, 45, 44, 44, 43, 42, 42, 41, 40, 38, 37, 36, 34, 32, 30, 28, 25, 22,
            18, 12, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("R = " + std::to_string(c.radius));
    for (std::size_t y = 0; y < c.widths.size(); ++y)
      EXPECT_EQ(stream::half_width(c.radius, static_cast<int>(y)), c.widths[y]) << "y = " << y;
    EXPECT_FALSE(stream::half_width(c.radius, static_cast<int>(c.widths.size())).has_value());
  }
}

// A row counts double, so y is inside while 2y <= R: R = 7 has y = 3 but not 4.
TEST(HalfWidth, DefinedForEveryYUpToHalfTheRadius) {
  for (int radius = 1; radius <= 46; ++radius)
    for (int y = 0; y <= radius / 2 + 1; ++y)
      EXPECT_EQ(stream::half_width(radius, y).has_value(), y <= radius / 2)
          << "R = " << radius << ", y = " << y;
}

TEST(EllipseOrder, FirstFourRings) {
  // Within a ring the centre row comes first, then the rows by distance from it, upper before
  // lower, each from left to right.
  const std::vector<Position> expected = {
      {13, 40}, {13, 41}, {13, 42},                                          // ring 1
      {13, 39}, {13, 43}, {12, 41}, {14, 41},                                // ring 2
      {13, 38}, {13, 44}, {12, 39}, {12, 40}, {12, 42}, {12, 43}, {14, 39},  // ring 3
      {14, 40}, {14, 42}, {14, 43},                                          //
      {13, 37}, {13, 45}, {12, 38}, {12, 44}, {14, 38}, {14, 44}, {11, 41},  // ring 4
      {15, 41}};
  const std::vector<Position> order = stream::ellipse_order();
  ASSERT_GE(order.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(order[i], expected[i]) << "at " << i;
  EXPECT_EQ(stream::ring_of({15, 41}), 4);
  EXPECT_EQ(stream::ring_of({13, 36}), 5);  // the next cell of the order starts ring 5
  EXPECT_EQ(order[expected.size()], (Position{13, 36}));
}

TEST(EllipseOrder, RoundedSinesDecideTheRing) {
  EXPECT_EQ(stream::ring_of({11, 38}), 6);
  EXPECT_EQ(stream::ring_of({11, 44}), 6);
  // Here dx is 8 and dy 3, and 64 + 4 * 9 = 100 lies exactly on radius 10; but half_width(10, 3)
  // is 7, so the cell falls to ring 11.
  EXPECT_EQ(stream::ring_of({16, 49}), 11);

  // Only some cells are pushed out a ring by the rounding, each by exactly one.
  int differ = 0;
  for (int row = 2; row <= 24; ++row) {
    for (int col = 1; col <= 80; ++col) {
      int dx = std::abs(col - 41), dy = std::abs(row - 13);
      int exact = 1;
      while (dx * dx + 4 * dy * dy > exact * exact) ++exact;
      int ring = stream::ring_of({row, col});
      if (ring != exact) {
        EXPECT_EQ(ring, exact + 1) << "(" << row << ", " << col << ")";
        ++differ;
      }
    }
  }
  EXPECT_EQ(differ, 126);
}

TEST(EllipseOrder, CoversRowsTwoToTwentyFourOnceAndEndsWithRing46) {
  const std::vector<Position> order = stream::ellipse_order();
  ASSERT_EQ(order.size(), 1840u);
  std::vector<Position> sorted = order;
  std::sort(sorted.begin(), sorted.end(), [](Position a, Position b) {
    return a.row != b.row ? a.row < b.row : a.col < b.col;
  });
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  EXPECT_EQ(sorted.front(), (Position{2, 1}));
  EXPECT_EQ(sorted.back(), (Position{24, 80}));

  // Column 1 is 40 from the centre but column 80 only 39, hence two cells on the left and one on
  // the right.
  const std::vector<Position> ring46 = {{2, 1}, {2, 2}, {2, 80}, {24, 1}, {24, 2}, {24, 80}};
  EXPECT_EQ(std::vector<Position>(order.end() - 6, order.end()), ring46);
  EXPECT_EQ(stream::ring_of(order[order.size() - 7]), 45);
  for (Position p : ring46) EXPECT_EQ(stream::ring_of(p), 46);
}

}  // namespace
