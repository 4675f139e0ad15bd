// The closing credit: one run of cells on row 2 after the two clears, written without a move
// or a line break inside it. The built-in one stands from column 19; an artist's own words go
// in the same frame and colour pattern, centred, and a one-row art file gives its own colours.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "art/picture.h"

namespace stream {

struct CreditCell {
  std::uint8_t glyph;
  std::uint8_t attr;
};

struct Credit {
  int start_col = 1;  // on the credit's row, kCreditStart.row
  std::vector<CreditCell> cells;
};

// A credit may reach column 79 at most: a write in column 80 would move the cursor to the
// next row, below the line the prompt is to follow.
inline constexpr int kCreditLastColumn = 79;

// "· ·· ── Coded by Kiln [QeX] ── ·· ·" from column 19, its colours changing by column, inside
// words too.
Credit builtin_credit();

// The most characters `framed_credit` takes: the credit's columns less its frame.
std::size_t max_credit_words();

// `words` (UTF-8 or ASCII, as a command line gives them) in the built-in credit's frame, the
// frame dark grey and the words in the built-in words' colour pattern, repeated along them;
// centred on the row. Throws io::Error (exit 1) naming "--credit" for a $, a character with
// no CP437 glyph or a control, empty words, or words too long, saying how many fit.
Credit framed_credit(std::string_view words);

// A one-row picture as the credit, its glyphs and colours as drawn, centred on the row; blank
// cells between its first and last cell are written as spaces on black. Throws io::Error
// (exit 1) naming the file when the art is not one row, is too wide, or breaks a glyph or
// colour rule of the stream.
Credit art_credit(const art::Picture& picture);

}  // namespace stream
