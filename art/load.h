// Reading an ANSI art file: the art is played through the art profile of the console model
// (what a DOS ANSI driver shows, plus the sequences art editors write), and the screen it
// leaves becomes a picture.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "art/picture.h"

namespace art {

struct LoadOptions {
  // Line ends (or a write in the last cell) that scroll the screen after everything is drawn
  // are left out, so the rows stay where the file put them; each such change is said in
  // `changes` when that is given.
  bool drop_scrolling_line_ends = false;
  std::vector<std::string>* changes = nullptr;
};

// `name` is used in messages. Throws ArtError for an empty file, a file that is not ANSI art
// (an image, a program, an archive), one saved as UTF-8, a truncated SAUCE record, or art
// that scrolls the screen (the rows would no longer be where the file put them).
Picture load_picture(std::span<const std::uint8_t> bytes, std::string name, const LoadOptions& options = {});

// The same, from a file; a file that cannot be read throws io::Error (exit 2), as
// io::read_file does.
Picture load_picture_file(const std::string& path, const LoadOptions& options = {});

// What a file is when it is plainly no ANSI art, from its first bytes: "a PNG image", "an MZ
// executable (a DOS program)", ...; empty when it may be art.
std::string non_art_kind(std::span<const std::uint8_t> bytes);

// Whether art bytes are UTF-8 text with at least one character of several bytes: a file an
// editor saved as UTF-8, whose glyphs would read as two or three CP437 characters each.
bool looks_like_utf8(std::span<const std::uint8_t> art);

}  // namespace art
