/*
 * Turns a font file into one bitmap for each of the 256 CP437 bytes. The library and face are
 * opened and sized first, then a single loop looks up, renders and packs one character at a time.
 * FreeType reuses the face's glyph slot, so a picture is copied out before the next load. The
 * first fault ends the work with a FontError.
 */
#include "render/truetype_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>

namespace render {
namespace {

// FreeType's handles, released on every way out.
struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryHandle = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using FaceHandle = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

constexpr unsigned kFullPixel = 255;  // a grey bitmap's fully covered pixel

std::string character_name(unsigned byte, char32_t code_point) {
  char text[40];
  std::snprintf(text, sizeof text, "CP437 byte %02Xh (U+%04X)", byte & 0xFFu, static_cast<unsigned>(code_point));
  return text;
}

// Copies the glyph FreeType has just rendered into a cell whose baseline is `ascender` pixels
// below its top. Returns what is wrong with the glyph, or empty.
std::string place_in_cell(const FT_GlyphSlotRec& slot, int ascender, const PixelCell& cell, unsigned byte, Glyph& out) {
  // Advances are in 26.6 fixed point, 64 units a pixel: a width of 8 needs exactly 512, and 520 is
  // refused as 8.125 pixels.
  if (slot.advance.x != cell.width * 64) {
    char text[48];
    std::snprintf(text, sizeof text, "advances %g pixels, not %d", static_cast<double>(slot.advance.x) / 64, cell.width);
    return text;
  }
  const FT_Bitmap& bitmap = slot.bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.num_grays != 256) return "is not drawn in grey levels";
  // bitmap_top counts up from the baseline to the bitmap's first row, so ascender 12 and
  // bitmap_top 10 put that row in cell row 2; a negative top lies above the cell.
  const int top = ascender - slot.bitmap_top;
  const int left = slot.bitmap_left;
  const int width = static_cast<int>(bitmap.width);
  const int rows = static_cast<int>(bitmap.rows);
  // A space has an empty bitmap and so no extent to check. With stray_rows_above 1 a top of -1
  // passes here and -2 does not.
  if (width > 0 && rows > 0 &&
      (left < 0 || top < -cell.stray_rows_above || left + width > cell.width || top + rows > cell.height))
    return "reaches outside the " + std::to_string(cell.width) + " x " + std::to_string(cell.height) + " cell";
  out = Glyph{};
  std::array<bool, kGlyphHeight> ninth{};
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned coverage = bitmap.buffer[y * bitmap.pitch + x];
      if (coverage != 0 && coverage != kFullPixel)
        return "has grey pixels: not a pixel font at " + std::to_string(cell.pixels_per_em) + " pixels";
      // The grey test comes first, so a grey pixel refuses the font even in a stray row; a full
      // pixel there is dropped, which also keeps the row index from going negative.
      if (coverage != kFullPixel || top + y < 0) continue;
      if (left + x == kGlyphWidth) {
        ninth[top + y] = true;
      } else {
        out[top + y] = static_cast<std::uint8_t>(out[top + y] | (0x80 >> (left + x)));
      }
    }
  // A row of C4h with bit 01h set must have its ninth pixel set; the same row in 41h must leave it
  // blank. Cells 8 wide skip the loop.
  const bool repeats = byte >= 0xC0 && byte <= 0xDF;
  for (int y = 0; y < cell.height && cell.width > kGlyphWidth; ++y)
    if (ninth[y] != (repeats && (out[y] & 0x01) != 0)) return "draws a ninth column the VGA would not";
  return {};
}

}  // namespace

std::array<Glyph, 256> truetype_cp437_glyphs(const std::string& path, const std::array<char32_t, 256>& unicode_of,
                                             const PixelCell& cell) {
  FT_Library raw_library = nullptr;
  if (FT_Init_FreeType(&raw_library) != 0) throw FontError(path, "FreeType cannot start");
  LibraryHandle library(raw_library);
  FT_Face raw_face = nullptr;
  if (FT_New_Face(library.get(), path.c_str(), 0, &raw_face) != 0)
    throw FontError(path, "cannot open the font file, or it is no font FreeType reads");
  // Declared after the library handle, so it is released first: FT_Done_FreeType also destroys
  // faces still open, and closing one afterwards would touch freed memory.
  FaceHandle face(raw_face);
  if (FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE) != 0) throw FontError(path, "the font has no Unicode map");
  // A Glyph holds kGlyphHeight rows of 8 bits, so these limits keep the row and column indexes of
  // place_in_cell in range.
  if (cell.height > kGlyphHeight || cell.width < kGlyphWidth || cell.width > kGlyphWidth + 1)
    throw FontError(path, "cells of " + std::to_string(cell.width) + " x " + std::to_string(cell.height) + " are not drawn here");
  if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(cell.pixels_per_em)) != 0)
    throw FontError(path, "cannot be drawn " + std::to_string(cell.pixels_per_em) + " pixels high");
  const int ascender = static_cast<int>(face->size->metrics.ascender / 64);

  std::array<Glyph, 256> glyphs{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char32_t code_point = unicode_of[byte];
    const FT_UInt index = FT_Get_Char_Index(face.get(), code_point);
    if (index == 0) throw FontError(path, "no glyph for " + character_name(byte, code_point));
    // Rendered in grey, not mono, so that a glyph that is not exactly on the pixel grid shows.
    if (FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
      throw FontError(path, "cannot draw the glyph for " + character_name(byte, code_point));
    if (const std::string fault = place_in_cell(*face->glyph, ascender, cell, byte, glyphs[byte]); !fault.empty())
      throw FontError(path, "the glyph for " + character_name(byte, code_point) + " " + fault);
  }
  return glyphs;
}

}  // namespace render
