#include "stream/ellipse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace stream {

const std::array<int, 91>& sine_table() {
  // No product 1024 * sin(theta) lies within 0.001 of a half, so the rounding of the double
  // sine decides nothing: the table is the same with any conforming libm.
  static const std::array<int, 91> table = [] {
    std::array<int, 91> t{};
    for (int theta = 0; theta <= 90; ++theta) {
      double s = std::sin(static_cast<double>(theta) * std::numbers::pi / 180.0);
      t[theta] = static_cast<int>(std::lround(1024.0 * s));
    }
    return t;
  }();
  return table;
}

std::optional<int> half_width(int radius, int y) {
  const auto& s = sine_table();
  std::optional<int> widest;
  for (int theta = 0; theta <= 90; ++theta) {
    int x = radius * s[90 - theta] / 1024;
    int ty = radius * s[theta] / 2048;
    if (ty == y && (!widest || x > *widest)) widest = x;
  }
  return widest;
}

namespace {

// H(R, y) for every y of one radius at once; -1 where unset.
std::vector<int> half_widths(int radius) {
  const auto& s = sine_table();
  std::vector<int> h(static_cast<std::size_t>(radius / 2 + 1), -1);
  for (int theta = 0; theta <= 90; ++theta) {
    int x = radius * s[90 - theta] / 1024;
    int y = radius * s[theta] / 2048;
    if (y >= static_cast<int>(h.size())) h.resize(static_cast<std::size_t>(y + 1), -1);
    h[y] = std::max(h[y], x);
  }
  return h;
}

// Position of a row in the sequence 13, 12, 14, 11, 15, ...: the row above the centre row
// before the row below at each distance.
int row_rank(int row) {
  int d = row - kEllipseCentre.row;
  if (d == 0) return 0;
  return d < 0 ? 2 * -d - 1 : 2 * d;
}

}  // namespace

int ring_of(Position cell) {
  int dx = std::abs(cell.col - kEllipseCentre.col);
  int dy = std::abs(cell.row - kEllipseCentre.row);
  for (int radius = 1;; ++radius) {
    std::vector<int> h = half_widths(radius);
    if (dy < static_cast<int>(h.size()) && h[dy] >= 0 && dx <= h[dy]) return radius;
  }
}

std::vector<Position> ellipse_order() {
  struct Ranked {
    int ring, rank;
    Position cell;
  };
  // Grow the rings outward once, giving each cell the first radius that reaches it, instead
  // of searching the radii again for every cell.
  constexpr int kRows = kLogoCanvas.bottom - kLogoCanvas.top + 1;
  std::array<std::array<int, console::kCols>, kRows> ring{};
  int left = kRows * console::kCols;
  for (int radius = 1; left > 0; ++radius) {
    std::vector<int> h = half_widths(radius);
    for (int row = kLogoCanvas.top; row <= kLogoCanvas.bottom; ++row) {
      int dy = std::abs(row - kEllipseCentre.row);
      if (dy >= static_cast<int>(h.size()) || h[dy] < 0) continue;
      for (int col = 1; col <= console::kCols; ++col) {
        int& r = ring[row - kLogoCanvas.top][col - 1];
        if (r == 0 && std::abs(col - kEllipseCentre.col) <= h[dy]) {
          r = radius;
          --left;
        }
      }
    }
  }
  std::vector<Ranked> cells;
  for (int row = kLogoCanvas.top; row <= kLogoCanvas.bottom; ++row)
    for (int col = 1; col <= console::kCols; ++col)
      cells.push_back({ring[row - kLogoCanvas.top][col - 1], row_rank(row), {row, col}});
  std::sort(cells.begin(), cells.end(), [](const Ranked& a, const Ranked& b) {
    if (a.ring != b.ring) return a.ring < b.ring;
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.cell.col < b.cell.col;
  });
  std::vector<Position> order;
  order.reserve(cells.size());
  for (const Ranked& r : cells) order.push_back(r.cell);
  return order;
}

}  // namespace stream
