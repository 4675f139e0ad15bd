// A TrueType pixel font rasterised by FreeType into 8 x 16 glyphs. Debian's fonts-pc ships the
// IBM VGA ROM font this way (Px_IBM_VGA8.ttf): at 16 pixels every glyph is an exact bitmap with
// an advance of 8, so nothing is lost between the ROM and the picture.
#pragma once

#include <array>
#include <string>

#include "render/font.h"

namespace render {

// The cell a pixel font is drawn in: the size at which one of its pixels is one pixel, and the
// cell's width and height. fonts-pc's faces are 100 font units a pixel: the VGA's 8 x 16 and
// the EGA's 8 x 14 at 16 pixels an em, the CGA's 8 x 8 at 8; the MDA's 9 x 14 advances 9.
struct PixelCell {
  int pixels_per_em = kGlyphHeight;
  int width = kGlyphWidth;   // 8, or 9 for a face that draws the ninth column itself
  int height = kGlyphHeight;  // at most kGlyphHeight
  // Rows above the cell that the file draws in by mistake, dropped: fonts-pc's MDA face has a
  // stray pixel three rows over its Y, one row above the cell.
  int stray_rows_above = 0;
};

// The glyph for each CP437 byte, `unicode_of` giving the character each byte shows. Throws
// FontError naming the file and the byte when the file is no font FreeType reads, lacks a
// character, or draws one with grey pixels, outside the cell or with another advance. A face
// 9 pixels wide keeps 8 columns: its ninth must be what the VGA draws there (the eighth again
// for C0h-DFh, else blank; raster.h), or the font is refused.
std::array<Glyph, 256> truetype_cp437_glyphs(const std::string& path, const std::array<char32_t, 256>& unicode_of,
                                             const PixelCell& cell = {});

}  // namespace render
