// A picture: the non-blank cells of an 80x25 ANSI art screen, in row-major order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "io/error.h"

namespace art {

// The SAUCE record at the end of an art file, when there is one.
struct Sauce {
  std::string title, author, group, date;  // trailing spaces removed; date is CCYYMMDD
  std::vector<std::string> comments;
  std::uint32_t file_size = 0;      // bytes of art before the SUB, as the record states
  std::uint8_t data_type = 0;       // 1: character art
  std::uint8_t file_type = 0;       // with data type 1: 1 is ANSi
  std::uint16_t tinfo1 = 0;         // ANSi: width in columns
  std::uint16_t tinfo2 = 0;         // ANSi: height in rows
  std::uint8_t flags = 0;           // ANSi: bit 0 is iCE colour (no blink)
  std::string font;                 // ANSi: the font to show it in, e.g. "IBM VGA"
};

// A picture cell: never blank (a glyph other than a space, or a space on a coloured background).
struct PictureCell {
  int row;  // 1..25
  int col;  // 1..80
  std::uint8_t glyph;
  std::uint8_t attr;
};

struct Picture {
  std::string name;               // the file it came from, for messages
  std::vector<PictureCell> cells;  // row-major
  std::optional<Sauce> sauce;
};

// An art file that breaks a rule (exit 1): one problem with its place, rule and hint, or
// several (io/error.h says them one a line).
struct ArtError : io::Error {
  ArtError(io::Place place, std::string rule, std::string hint = {})
      : io::Error(io::kExitRuleBroken, std::move(place), std::move(rule), std::move(hint)) {}
  explicit ArtError(std::vector<io::Problem> problems) : io::Error(io::kExitRuleBroken, std::move(problems)) {}
};

}  // namespace art
