// The screen model of a DOS ANSI console driver: 25 x 80 cells, a cursor and a current
// attribute, fed the bytes a program writes to standard output.
//
// Profiles:
//   strict  - our own stream's vocabulary only; anything else is recorded as a Violation
//             (byte offset and rule) and otherwise ignored.
//   lenient - for art files: unknown bytes and sequences are ignored without a report.
//   art     - lenient, plus what art editors write: ESC[row;colH / f, ESC[s / ESC[u and the
//             SGR parameters 0, 1, 5, 7, 22-27, 30-37, 39, 40-47, 49 as a DOS ANSI driver
//             maps them (5 sets the blink bit 7; 7 shows the colours swapped, see
//             console.cpp; 22, 25, 27 undo 1, 5, 7; 39 and 49 restore 7 and 0).
//
// Everywhere, a CSI sequence is ESC [ parameters final byte; a control byte or ESC inside it
// abandons it. Parameter storage is bounded (Parser), so any input costs fixed memory.
// In the strict profile a byte or sequence that breaks a rule changes nothing; a scroll is
// reported and still happens.
//
// Unlike a VT100, a character written in column 80 moves the cursor at once to column 1 of
// the next row; a write at (25, 80) or an LF on row 25 scrolls the screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace console {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
inline constexpr std::uint8_t kDefaultAttribute = 0x07;

// ANSI colour index (the n of SGR 3n and 4n) -> text-mode colour number; its own inverse.
inline constexpr std::uint8_t kColourOfIndex[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// 1-based cell position, row 1 at the top.
struct Position {
  int row = 1;
  int col = 1;
  friend bool operator==(const Position&, const Position&) = default;
};

struct Cell {
  std::uint8_t glyph = 0x20;
  std::uint8_t attr = kDefaultAttribute;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// screen[row - 1][col - 1]
using Screen = std::array<std::array<Cell, kCols>, kRows>;

enum class Profile { strict, lenient, art };

struct Violation {
  std::size_t offset;  // offset of the first byte of the offending byte or sequence
  std::string rule;    // e.g. "control byte 07h", "SGR parameters out of order", "scroll"
};

enum class EventKind {
  cell_changed,  // pos: the cell that changed
  cursor_moved,  // pos: the new cursor position
  cleared,       // pos: first cleared cell; (1, 1) for a whole-screen clear
  scrolled,      // the screen moved up one row
};

struct Event {
  EventKind kind;
  Position pos;
};

// Bounded parser state for a sequence split across feed() calls. Implementation detail.
// Parameters beyond kMaxParams are counted but not stored, and values saturate at kMaxValue,
// so a sequence of any length or with any number costs a fixed amount of memory.
struct Parser {
  enum class Stage : std::uint8_t { ground, escape, csi };
  Stage stage = Stage::ground;
  std::size_t start = 0;              // offset of the ESC that opened the sequence
  static constexpr int kMaxParams = 16;
  static constexpr int kMaxValue = 9999;
  static constexpr int kEmpty = -1;   // a parameter with no digits (ESC[;1m)
  std::array<int, kMaxParams> params{};
  int count = 0;                      // parameters stored (capped at kMaxParams)
  bool overflow = false;              // more parameters than stored, or a value too large
  bool has_digit = false;             // the current parameter has at least one digit
  bool leading_zero = false;          // a parameter was written with a leading zero
  bool bad_byte = false;              // a byte outside digits and ';' in the parameters
  bool separator = false;             // at least one ';' was seen
  int current = 0;                    // value of the parameter being read
};

struct Console {
  Profile profile = Profile::strict;
  Screen screen{};
  Position cursor{};
  std::uint8_t attr = kDefaultAttribute;
  Position saved_cursor{};              // ESC[s / ESC[u, art profile only
  bool reverse = false;                 // SGR 7 in force, art profile only (see console.cpp)
  std::size_t offset = 0;               // bytes fed so far
  std::vector<Violation> violations;    // strict profile only; the first max_violations
  std::size_t violation_count = 0;      // all violations, also those not stored
  std::size_t max_violations = static_cast<std::size_t>(-1);
  std::function<void(const Event&)> on_event;  // optional listener
  Parser parser;
};

// A console in the state the mode switch leaves: a clear screen in 07h, cursor on (1, 1).
inline Console make_console(Profile profile) {
  Console c;
  c.profile = profile;
  return c;
}

// Feeds bytes; a sequence may be split across calls.
void feed(Console& console, std::span<const std::uint8_t> bytes);
void feed(Console& console, std::string_view bytes);

// Strict-profile check at the end of input: an unfinished sequence becomes a violation.
void finish(Console& console);

inline const Cell& cell_at(const Console& c, Position p) { return c.screen[p.row - 1][p.col - 1]; }

}  // namespace console
