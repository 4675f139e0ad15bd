// The screen of a VT-style terminal or BBS client that is sent an ANSI art file: 25 x 80
// cells in CP437 (bytes 80h-FFh are glyphs, as a CP437 client shows them, or a UTF-8 terminal
// behind `iconv -f CP437`), a cursor and SGR colours.
//
// Where it differs from the DOS console of console.h:
//   - A character written in column 80 leaves the cursor there with a wrap pending; the next
//     character goes to column 1 of the row below (scrolling on row 25), and CR or a cursor
//     position ends the pending wrap. What LF, ESC[K or a cursor move do while a wrap is pending
//     differs between terminals, so the model counts them as unsure (`unsure`).
//   - ESC[2J clears the screen and leaves the cursor where it was.
//   - ESC[row;colH and ESC[row;colf position the cursor.
// Both clamp relative moves at the screen's edges. SGR 1 shows as the bright bit (3) of the
// attribute, as ANSI art viewers draw it, and 5 as its blink bit (7); 0, 22, 25, 30-37, 39, 40-47,
// 49 are known.
// An erase fills cells with a space in the current attribute; on a terminal only the
// background of a space is seen, which looks_same() says.
//
// The bytes go through the console's parser stage (parser.h), and the model acts on its
// tokens. Anything else (other controls, sequences, parameters) is skipped and counted in
// `foreign`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/console.h"
#include "console/parser.h"

namespace console {

struct VtConsole {
  Screen screen{};
  Position cursor{};
  bool pending_wrap = false;
  std::uint8_t attr = kDefaultAttribute;
  std::size_t foreign = 0;  // bytes and sequences the model skips
  std::size_t unsure = 0;   // acts whose outcome differs between terminals (see above)
  Parser parser;             // a sequence split across feeds
};

void feed(VtConsole& vt, std::span<const std::uint8_t> bytes);
void feed(VtConsole& vt, std::string_view bytes);

// The model as a parser's listener: acts on one token.
void take_token(VtConsole& vt, const Token& token);

// Whether two cells look the same on a screen: the same glyph in the same colours, except that
// a cell that draws no pixel (space, NUL, FFh) shows only its background.
bool looks_same(Cell a, Cell b);

// Whether the terminal's cursor stands where the DOS console's does, or will as soon as a
// character is written: after a write in column 80 of rows 1-24 the DOS cursor is already on
// the next row while the terminal's waits with a wrap pending.
bool same_cursor(const VtConsole& vt, Position dos_cursor);

}  // namespace console
