// The 8 x 16 glyph the renderer draws with, and a console font in PC Screen Font format
// (version 1, as Debian's console-data ships it) with its Unicode table: which glyph draws which
// character. vga_font.h says which font file is used.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "io/error.h"

namespace render {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

// One 8 x 16 glyph: a byte per pixel row, the leftmost pixel in bit 7.
using Glyph = std::array<std::uint8_t, kGlyphHeight>;

// The font could not be read: its file (empty when no font file was found) and what is wrong
// with it, exit 2 as for any file that cannot be read.
struct FontError : io::Error {
  FontError(const std::string& file, std::string problem) : io::Error(io::file_problem(file, std::move(problem))) {}
};

struct Font {
  std::vector<Glyph> glyphs;
  std::unordered_map<char32_t, int> glyph_of;  // Unicode code point -> glyph index
};

// Reads a PSF1 font of 8 x 16 glyphs with a Unicode table, gzip-compressed or not.
// Throws FontError.
Font load_psf(const std::string& path);

// The glyph for each CP437 byte, found through the font's Unicode table. `unicode_of` gives the
// character each byte shows. Throws FontError naming the byte when the font has no such glyph.
std::array<Glyph, 256> cp437_glyphs(const Font& font, const std::array<char32_t, 256>& unicode_of,
                                    const std::string& font_path);

}  // namespace render
