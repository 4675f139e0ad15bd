// Random operation lists over both canvases and a credit line, encoded and replayed through the
// strict console model: the screen holds what the operations wrote, the cursor stands where the
// encoder says, every stream line keeps the limits, and the model reports nothing.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/check.h"
#include "console/console.h"
#include "stream/encoder.h"

namespace {

using console::Cell;
using console::Screen;
using stream::Operation;

// ESC[255D stops at column 1 and ESC[22B at the bottom row, so the row reached depends on the
// cursor: from row 1 it is 2 + 22 = 24, from row 13 it is 25.
const std::string kAnchor = "\r\n\x1b[255D\x1b[22B\x1b[255D";

// Runs encoder and console side by side, one operation at a time. The cells in expected come from
// the operations, not from the encoded bytes; only the attribute of a full clear is taken from the
// console.
struct Replay {
  std::mt19937 random;
  stream::Encoder encoder;
  console::Console console = console::make_console(console::Profile::strict);
  Screen expected{};
  std::size_t fed = 0;

  explicit Replay(std::uint32_t seed) : random(seed) {}

  std::uint32_t pick(std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); }

  // Draws again on 24h, the $ that ends a DOS string, and on 7Fh; the rest of 20h-FFh may come.
  std::uint8_t glyph() {
    for (;;) {
      const auto g = static_cast<std::uint8_t>(0x20 + pick(0xE0));
      if (g != 0x24 && g != 0x7F) return g;
    }
  }

  void apply(const Operation& op) {
    stream::encode(encoder, op);
    // The encoder appends to out, so only the bytes past fed are new; feeding all of it would
    // replay earlier operations.
    console::feed(console, std::string_view(encoder.out).substr(fed));
    fed = encoder.out.size();
    if (op.kind == stream::OpKind::cell_write) {
      expected[op.cell.row - 1][op.cell.col - 1] = Cell{op.glyph, op.attr};
    } else if (op.kind == stream::OpKind::row_end_clear) {
      for (int col = op.cell.col; col <= console::kCols; ++col) {
        expected[op.cell.row - 1][col - 1] = Cell{0x20, op.attr};
      }
    }
    ASSERT_EQ(console.cursor, encoder.cursor) << "after byte " << fed;
    // After a join the encoder holds no attribute until the next SGR, so there is nothing to
    // compare.
    if (encoder.attr) {
      ASSERT_EQ(console.attr, *encoder.attr) << "after byte " << fed;
    }
    if (encoder.line_limit) {
      ASSERT_LE(encoder.line_length, console::kLineLimit);
    }
  }

  // A clearing join: the console clears in its current attribute.
  void clear_expected() {
    // Call this right after the join; the attribute is the one the clear used only if the join has
    // no SGR after its ESC[2J.
    for (auto& row : expected) row.fill(Cell{0x20, console.attr});
  }

  void scene(int top, int count) {
    const int bottom = top + 22;
    for (int i = 0; i < count; ++i) {
      const int row = top + static_cast<int>(pick(23));
      const int col = 1 + static_cast<int>(pick(80));
      const auto attr = static_cast<std::uint8_t>(random() & 0x7Fu);
      const std::uint32_t kind = pick(10);
      if (kind == 0) {
        apply(stream::cursor_move(row, col));
      } else if (kind == 1 || (row == bottom && col == console::kCols)) {
        // The bottom-right cell is only cleared: a write there would carry the cursor off the
        // canvas, and the encoder refuses it.
        apply(stream::row_end_clear(row, col, attr));
      } else {
        apply(stream::cell_write(row, col, glyph(), attr));
      }
      // A failed ASSERT in apply returns from apply alone, so the loop has to stop itself.
      if (testing::Test::HasFatalFailure()) return;
    }
  }
};

// Every stream line keeps 66 bytes up to its line break's ESC[A or CR; the last line that
// writes a character may be longer.
void expect_line_limits(const std::string& out, std::size_t credit_start) {
  std::size_t start = 0;
  while (start < out.size()) {
    std::size_t lf = out.find('\n', start);
    if (lf == std::string::npos) lf = out.size();
    // The credit's line starts before credit_start but its LF comes after, so testing the LF
    // leaves that line out.
    if (lf < credit_start) {
      const std::string line = out.substr(start, lf - start - (lf < out.size() ? 1 : 0));
      const bool ends_up = line.size() >= 3 && line.ends_with("\x1b[A");
      const std::size_t before_break = ends_up ? line.size() - 3 : line.size();
      EXPECT_LE(before_break, 66u) << "line at " << start;
    }
    start = lf + 1;
  }
}

TEST(EncoderProperty, ReplayShowsWhatTheOperationsWrote) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Replay run(seed);
    run.apply(stream::literal_join("\x1b[2J" + kAnchor, {24, 1}, true));
    run.clear_expected();
    run.scene(2, 1500);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(run.console.screen, run.expected);

    run.apply(stream::cursor_move(13, 1));
    // This join clears nothing, so expected is kept: row 2, now above the canvas, must still show
    // the first scene.
    run.apply(stream::literal_join("\x1b[0m" + kAnchor, {25, 1}, true));
    run.scene(3, 1500);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(run.console.screen, run.expected);

    // ESC[2J homes the cursor, CR LF leads to row 2 and ESC[18C to column 19, the position the
    // join declares.
    run.apply(stream::literal_join("\x1b[2J\r\n\x1b[18C", {2, 19}, false, false));
    run.clear_expected();
    const std::size_t credit_start = run.encoder.out.size();
    for (int col = 19; col <= 53; ++col) {
      run.apply(stream::cell_write(2, col, run.glyph(), static_cast<std::uint8_t>(run.random() & 0x7F)));
    }
    run.apply(stream::literal_join("\r\n\x1b[0m", {3, 1}, false, false));
    EXPECT_EQ(run.console.screen, run.expected);

    const auto& out = run.encoder.out;
    const console::CheckReport report = console::check_stream(
        std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
    // The streamed message is evaluated only on failure, so front() is not called on the empty
    // list of a passing run.
    EXPECT_TRUE(report.clean()) << report.violations.front().offset << ": "
                                << report.violations.front().rule;
    EXPECT_EQ(report.console.screen, run.expected);
    EXPECT_EQ(report.console.cursor, (console::Position{3, 1}));
    expect_line_limits(out, credit_start);
  }
}

}  // namespace
