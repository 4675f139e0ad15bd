// A TrueType pixel font rasterised by FreeType into 8 x 16 glyphs. Debian's fonts-pc ships the
// IBM VGA ROM font this way (Px_IBM_VGA8.ttf): at 16 pixels every glyph is an exact bitmap with
// an advance of 8, so nothing is lost between the ROM and the picture.
#pragma once

#include <array>
#include <string>

#include "render/font.h"

namespace render {

// The glyph for each CP437 byte, `unicode_of` giving the character each byte shows. Throws
// FontError naming the file and the byte when the file is no font FreeType reads, lacks a
// character, or draws one with grey pixels, outside the 8 x 16 cell or with another advance.
std::array<Glyph, 256> truetype_cp437_glyphs(const std::string& path, const std::array<char32_t, 256>& unicode_of);

}  // namespace render
