// The screen model of a DOS ANSI console driver: 25 x 80 cells, a cursor and a current
// attribute, fed the bytes a program writes to standard output. The parser stage (parser.h)
// turns the bytes into tokens; the model acts on them.
//
// Profiles:
//   strict  - our own stream's vocabulary only; anything else is recorded as a Violation
//             (byte offset and rule) and otherwise ignored.
//   lenient - a program's output, read as a DOS ANSI driver reads it (`play`, `render` and
//             the .ans of a program's run): besides the stream's vocabulary, ESC[row;colH /
//             f, ESC[s / ESC[u, ESC[J / 0J / 1J (erase to the end or from the start of the
//             screen; the cursor stays), ESC[1K / 2K (the line up to the cursor, the whole
//             line), the SGR parameters of the art profile, and ESC[=7h / ESC[?7h and their
//             l forms (line wrap on and off); other mode sets and a device status request
//             (ESC[6n) change nothing. Unknown bytes and sequences are ignored without a
//             report. See docs/dos-console.md.
//   art     - lenient, plus what art editors write: ESC[row;colH / f, ESC[s / ESC[u and the
//             SGR parameters 0, 1, 5, 7, 22-27, 30-37, 39, 40-47, 49 as a DOS ANSI driver
//             maps them (see apply_art_sgr in attribute.h); and bytes read as art tools read
//             them: LF starts the next line at column 1, TAB moves to the next 8-column stop,
//             any other control byte is the glyph it shows (NUL a blank); a row that
//             scrolls in is blank black, whatever the attribute. See docs/art-import.md.
//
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

#include "console/attribute.h"
#include "console/parser.h"
#include "console/screen.h"

namespace console {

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

struct Console {
  Profile profile = Profile::strict;
  Screen screen{};
  Position cursor{};
  std::uint8_t attr = kDefaultAttribute;
  Position saved_cursor{};              // ESC[s / ESC[u, lenient and art profiles
  bool reverse = false;                 // SGR 7 in force, lenient and art (see Rendition)
  bool wrap = true;                     // ESC[=7l turns it off, lenient profile only: a character
                                        // written in column 80 then leaves the cursor there
  std::vector<Violation> violations;    // strict profile only; the first max_violations, by offset
  std::size_t violation_count = 0;      // all violations, also those not stored
  std::size_t max_violations = static_cast<std::size_t>(-1);
  std::function<void(const Event&)> on_event;  // optional listener
  Parser parser;                        // bytes fed so far, and a sequence split across feeds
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

// The model as a parser's listener: acts on one token. feed() runs console.parser for it;
// check_stream runs its own parser and hands each token to the model and its token counter.
void take_token(Console& console, const Token& token);

// Adds a violation to a list that keeps the first `max` by offset (in the order reported where
// offsets are equal); the caller counts it.
void keep_first(std::vector<Violation>& list, std::size_t max, Violation violation);

inline const Cell& cell_at(const Console& c, Position p) { return c.screen[p.row - 1][p.col - 1]; }

}  // namespace console
