/*
 * Builds the closing credit, a start column and a run of glyph and attribute pairs, from one of
 * three sources. Typed words are decoded to CP437, measured and then framed; the built-in words go
 * straight to the same framing; a picture supplies its own cells and gets no frame. Input that
 * breaks a rule is thrown as an io::Error before a credit is built, so a returned one fits its
 * row.
 */
#include "stream/credit.h"

#include <algorithm>
#include <array>
#include <string>

#include "io/error.h"
#include "io/number_text.h"
#include "pc/cp437.h"
#include "pc/text_mode.h"
#include "stream/picture_rules.h"
#include "stream/scene_geometry.h"

namespace stream {
namespace {

constexpr std::uint8_t kFrameAttribute = 0x08;  // the dots and rules either side of the words

// The frame either side of the words: "· ·· ── " and " ── ·· ·".
constexpr std::string_view kFrameBefore = "\xFA \xFA\xFA \xC4\xC4 ";
constexpr std::string_view kFrameAfter = " \xC4\xC4 \xFA\xFA \xFA";
constexpr std::string_view kBuiltinWords = "Coded by Kiln [QeX]";

// A run of columns in one colour, ending at last_col inclusive and starting just after the span
// before it, so the table must stay in ascending order.
struct CreditSpan {
  int last_col;
  std::uint8_t attr;
};

// The built-in credit's colours by column.
constexpr std::array<CreditSpan, 11> kCreditColours{{{28, 0x08},
                                                     {30, 0x03},
                                                     {33, 0x0B},
                                                     {36, 0x03},
                                                     {38, 0x08},
                                                     {40, 0x03},
                                                     {41, 0x08},
                                                     {42, 0x03},
                                                     {43, 0x0B},
                                                     {44, 0x03},
                                                     {53, 0x08}}};

// The first span that reaches the column wins: column 29 is past 28 but within 30, so it gets
// 0x03. Columns beyond the last span keep its colour.
std::uint8_t builtin_attr(int col) {
  for (const CreditSpan& s : kCreditColours)
    if (col <= s.last_col) return s.attr;
  return kCreditColours.back().attr;
}

// The colour of the i-th character of any words: that of the built-in words' i-th, repeated.
std::uint8_t word_attr(std::size_t i) {
  // The frame's 8 characters from column 19 put the first word character in column 27. The
  // built-in words are 19 long, so character 19 takes column 27's colour again, wherever the
  // credit really stands.
  const int first = kCreditStart.col + static_cast<int>(kFrameBefore.size());
  return builtin_attr(first + static_cast<int>(i % kBuiltinWords.size()));
}

Credit framed(const std::vector<std::uint8_t>& words, int start_col) {
  Credit credit{start_col, {}};
  for (char c : kFrameBefore) credit.cells.push_back({static_cast<std::uint8_t>(c), kFrameAttribute});
  for (std::size_t i = 0; i < words.size(); ++i) credit.cells.push_back({words[i], word_attr(i)});
  for (char c : kFrameAfter) credit.cells.push_back({static_cast<std::uint8_t>(c), kFrameAttribute});
  return credit;
}

// Columns count from 1, and an odd remainder goes to the right: width 35 leaves 45 blanks, 22 of
// them on the left, so it starts in column 23. The subtraction is unsigned, so width must not
// exceed kCols; both callers cap it at kCreditLastColumn first.
int centred_start(std::size_t width) { return static_cast<int>((pc::kCols - width) / 2) + 1; }

// The CP437 byte whose glyph is `code_point`, or 0 when none is (the control range and 7Fh
// are not glyphs a stream may write).
std::uint8_t cp437_of(char32_t code_point) {
  if (code_point >= 0x20 && code_point < 0x7F) return static_cast<std::uint8_t>(code_point);
  for (int b = 0x80; b <= 0xFF; ++b)
    if (pc::kCp437[b] == code_point) return static_cast<std::uint8_t>(b);
  return 0;
}

io::Error credit_problem(std::string rule, std::string hint) {
  return io::broken_rule(io::Place{"--credit"}, std::move(rule), std::move(hint));
}

// The words as CP437 bytes, read as UTF-8.
std::vector<std::uint8_t> cp437_words(std::string_view words) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < words.size();) {
    const auto b = static_cast<std::uint8_t>(words[i]);
    // The lead byte tells how many bytes follow. A stray continuation byte, 80h-BFh, gets 4, which
    // the next test refuses together with a sequence cut off by the end of the words.
    std::size_t extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 4;
    if (extra > 3 || i + extra >= words.size())
      throw credit_problem("the words are not UTF-8 text", "type them as plain text");
    // The mask drops the length bits of the lead byte and each later byte adds six more. C3h 87h
    // gives 3, then 3 * 64 + 7 = C7h, the code point of a capital C with cedilla.
    char32_t code_point = extra == 0 ? b : static_cast<char32_t>(b & (0x3F >> extra));
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto c = static_cast<std::uint8_t>(words[i + k]);
      if ((c & 0xC0) != 0x80) throw credit_problem("the words are not UTF-8 text", "type them as plain text");
      code_point = (code_point << 6) | (c & 0x3F);
    }
    i += extra + 1;
    // Tested on its own because $ is plain ASCII, which cp437_of would accept.
    if (code_point == U'$')
      throw credit_problem("a $ would end the DOS string, so the stream would stop there",
                           "write it another way (S, or the word)");
    const std::uint8_t glyph = cp437_of(code_point);
    // cp437_of does not search 00h-1Fh or 7Fh, so a character the table holds there comes back as
    // 0. Looking it up here lets the message name its byte, which is its offset in the table,
    // instead of claiming that CP437 lacks the character.
    const auto control = std::find(pc::kCp437.begin(), pc::kCp437.begin() + 0x20, code_point);
    if (glyph == 0 && (control != pc::kCp437.begin() + 0x20 || code_point == pc::kCp437[0x7F])) {
      std::string shown;
      pc::append_utf8(shown, code_point);
      const auto byte = static_cast<std::uint8_t>(control != pc::kCp437.begin() + 0x20 ? control - pc::kCp437.begin() : 0x7F);
      throw credit_problem("\"" + shown + "\" is CP437 byte " + io::hex_byte(byte) +
                               ", a control byte that a console acts on instead of showing",
                           "use another character");
    }
    if (glyph == 0) {
      std::string shown;
      pc::append_utf8(shown, code_point);
      throw credit_problem("\"" + shown + "\" has no glyph in CP437, the DOS character set",
                           "use letters, digits, punctuation or CP437's own accented letters and lines");
    }
    out.push_back(glyph);
  }
  return out;
}

}  // namespace

Credit builtin_credit() {
  std::vector<std::uint8_t> words(kBuiltinWords.begin(), kBuiltinWords.end());
  // Placed at the fixed start column rather than centred, so the columns word_attr works out are
  // the ones the words really stand in.
  return framed(words, kCreditStart.col);
}

std::size_t max_credit_words() {
  // 79 columns less 8 for the frame on either side leave 63.
  return static_cast<std::size_t>(kCreditLastColumn) - kFrameBefore.size() - kFrameAfter.size();
}

Credit framed_credit(std::string_view words) {
  const std::vector<std::uint8_t> glyphs = cp437_words(words);
  if (glyphs.empty()) throw credit_problem("the words are empty", "give the words to show, such as \"Drawn by Zedd\"");
  // Counted after decoding, so an accented letter of two UTF-8 bytes takes one place.
  if (glyphs.size() > max_credit_words()) {
    throw credit_problem("the words are " + std::to_string(glyphs.size()) + " characters long; " +
                             std::to_string(max_credit_words()) + " fit between the frame on one row",
                         "shorten them");
  }
  const std::size_t width = kFrameBefore.size() + glyphs.size() + kFrameAfter.size();
  return framed(glyphs, centred_start(width));
}

// Relies on the picture's cells being in row-major order with no column repeated: the first and
// last cells give the bounds, equal rows at both ends mean a single row, and the walk below steps
// through the cells once.
Credit art_credit(const art::Picture& picture) {
  if (picture.cells.empty())
    throw io::broken_rule(io::Place{picture.name}, "the credit art draws nothing", "draw the credit on one row");
  const int row = picture.cells.front().row;
  if (picture.cells.back().row != row) {
    throw io::broken_rule(io::Place{picture.name},
                          "the credit art stands on rows " + std::to_string(row) + "-" +
                              std::to_string(picture.cells.back().row) + "; a credit is one row",
                          "draw it on one row");
  }
  const int first = picture.cells.front().col, last = picture.cells.back().col;
  const int width = last - first + 1;
  if (width > kCreditLastColumn) {
    throw io::broken_rule(io::Place{picture.name},
                          "the credit art is " + std::to_string(width) + " columns wide; " +
                              std::to_string(kCreditLastColumn) + " fit on the row",
                          "leave column 80 empty");
  }
  std::vector<io::Problem> problems = glyph_problems(picture);
  if (!problems.empty()) throw io::broken_rules(std::move(problems));
  Credit credit{centred_start(static_cast<std::size_t>(width)), {}};
  // The first column holds a cell, so this value is replaced before a gap can use it.
  std::uint8_t attr = pc::kDefaultAttribute;
  auto cell = picture.cells.begin();
  for (int col = first; col <= last; ++col) {
    if (cell->col == col) {
      attr = cell->attr;
      credit.cells.push_back({cell->glyph, cell->attr});
      ++cell;
    } else {
      // The gap keeps the foreground of the cell before it and clears the background and blink
      // bits: after 1Fh it is written as 0Fh.
      credit.cells.push_back({' ', static_cast<std::uint8_t>(attr & 0x0F)});  // a space on black
    }
  }
  return credit;
}

}  // namespace stream
