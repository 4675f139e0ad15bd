/*
 * Reads a console font and picks from it the glyph for each CP437 byte. load_psf takes the whole
 * file into memory, checks its header and size, copies the bitmaps, then walks the Unicode table
 * behind them to map code points to glyph numbers. cp437_glyphs looks characters up in that map,
 * so a font without a needed character is refused, not drawn with gaps.
 */
#include "render/font.h"

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <type_traits>

namespace render {
namespace {

constexpr std::uint8_t kPsf1Magic0 = 0x36;
constexpr std::uint8_t kPsf1Magic1 = 0x04;
constexpr std::uint8_t kPsf1Mode512 = 0x01;
constexpr std::uint8_t kPsf1ModeHasTab = 0x02;
constexpr std::uint16_t kPsf1Separator = 0xFFFF;  // ends one glyph's entries
constexpr std::uint16_t kPsf1StartSeq = 0xFFFE;   // a combining sequence follows

// gzclose on every way out, also when growing the buffer throws.
struct GzCloser {
  void operator()(gzFile file) const { gzclose(file); }
};
using GzHandle = std::unique_ptr<std::remove_pointer_t<gzFile>, GzCloser>;

std::vector<std::uint8_t> read_gzip(const std::string& path) {
  // gzopen reads plain files as they stand, so an uncompressed font works too.
  GzHandle file(gzopen(path.c_str(), "rb"));
  if (file == nullptr) throw FontError(path, "cannot open the font file");
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 8192> chunk{};
  for (;;) {
    int n = gzread(file.get(), chunk.data(), static_cast<unsigned>(chunk.size()));
    if (n < 0) {
      int code = 0;
      // gzerror's text belongs to the open file; it is copied into the message before unwinding
      // closes the file.
      throw FontError(path, std::string("cannot read the font file: ") + gzerror(file.get(), &code));
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
  }
  return bytes;
}

std::string hex_byte(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", value & 0xFFu);
  return text;
}

}  // namespace

Font load_psf(const std::string& path) {
  std::vector<std::uint8_t> bytes = read_gzip(path);
  if (bytes.size() < 4 || bytes[0] != kPsf1Magic0 || bytes[1] != kPsf1Magic1)
    throw FontError(path, "not a PSF1 font (the file does not begin 36h 04h)");
  std::uint8_t mode = bytes[2];
  int height = bytes[3];
  if (height != kGlyphHeight)
    throw FontError(path, "glyphs are " + std::to_string(height) + " pixels high, not 16");
  if ((mode & kPsf1ModeHasTab) == 0) throw FontError(path, "the font has no Unicode table");
  std::size_t count = (mode & kPsf1Mode512) ? 512 : 256;
  // The table follows the four header bytes and the bitmaps: at 4 + 256 * 16 = 4100, or at 8196
  // for 512 glyphs.
  std::size_t table_at = 4 + count * kGlyphHeight;
  if (bytes.size() < table_at)
    throw FontError(path, "the file ends inside glyph " + std::to_string((bytes.size() - 4) / kGlyphHeight));

  Font font;
  font.glyphs.resize(count);
  for (std::size_t g = 0; g < count; ++g)
    for (int row = 0; row < kGlyphHeight; ++row) font.glyphs[g][row] = bytes[4 + g * kGlyphHeight + row];

  // The table lists, for each glyph in turn, the code points it draws, then optional combining
  // sequences after FFFEh, and ends with FFFFh. Sequences name no single character: skipped.
  std::size_t at = table_at;
  for (std::size_t g = 0; g < count; ++g) {
    bool in_sequence = false;
    for (;;) {
      if (at + 2 > bytes.size())
        throw FontError(path, "the Unicode table ends inside the entry of glyph " + std::to_string(g) +
                        " (offset " + std::to_string(at) + ")");
      // Entries are stored low byte first: 41h 00h is U+0041.
      auto unit = static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
      at += 2;
      if (unit == kPsf1Separator) break;
      if (unit == kPsf1StartSeq) {
        // Stays set until the separator, so the members of this and later sequences of the glyph
        // are read past but not mapped.
        in_sequence = true;
        continue;
      }
      // emplace keeps an existing entry, so when two glyphs list the same character the
      // lower-numbered one draws it.
      if (!in_sequence) font.glyph_of.emplace(static_cast<char32_t>(unit), static_cast<int>(g));
    }
  }
  return font;
}

std::array<Glyph, 256> cp437_glyphs(const Font& font, const std::array<char32_t, 256>& unicode_of,
                                    const std::string& font_path) {
  std::array<Glyph, 256> glyphs{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    auto found = font.glyph_of.find(unicode_of[byte]);
    if (found == font.glyph_of.end()) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(unicode_of[byte]));
      throw FontError(font_path, "no glyph for CP437 byte " + hex_byte(byte) + " (" + code + ")");
    }
    // The index needs no range check, as load_psf stores only numbers below its glyph count.
    glyphs[byte] = font.glyphs[static_cast<std::size_t>(found->second)];
  }
  return glyphs;
}

}  // namespace render
