/*
 * Finds a font to draw with and loads its glyphs: by trying a list of paths, by matching a face
 * name, or by picking the TrueType or PSF reader from a path's extension.
 */
#include "render/vga_font.h"

#include <filesystem>

#include "io/ascii_case.h"
#include "render/truetype_font.h"

namespace render {

std::string first_installed_font(std::span<const FontFile> choices) {
  std::string tried;
  for (const FontFile& font : choices) {
    std::error_code error;
    // With the error_code overload, a path that cannot be examined counts as not installed and the
    // search goes on.
    if (std::filesystem::is_regular_file(font.path, error)) return font.path;
    tried += std::string(tried.empty() ? "" : ", ") + font.path + " (Debian's " + font.package + ")";
  }
  throw FontError("", "no font installed: looked for " + tried);
}

std::optional<FontFace> find_font_face(std::string_view name) {
  std::string wanted = io::ascii_lower(name);
  while (!wanted.empty() && wanted.back() == ' ') wanted.pop_back();
  constexpr std::string_view kCodePage = " 437";
  // Trailing spaces are gone by now, so "IBM VGA 437 " ends up as "ibm vga"; a bare " 437" is too
  // short to cut.
  if (wanted.size() > kCodePage.size() && wanted.ends_with(kCodePage)) wanted.resize(wanted.size() - kCodePage.size());
  for (const FontFace& face : kFontFaces)
    if (io::ascii_lower(face.name) == wanted) return face;
  return std::nullopt;
}

std::string font_face_names() {
  std::string names;
  for (const FontFace& face : kFontFaces) names += std::string(names.empty() ? "" : ", ") + face.name;
  return names;
}

std::array<Glyph, 256> load_cp437_glyphs(const std::string& path, const std::array<char32_t, 256>& unicode_of) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // No cell is passed, so a .ttf is drawn with PixelCell's defaults.
  if (extension == ".ttf") return truetype_cp437_glyphs(path, unicode_of);
  return cp437_glyphs(load_psf(path), unicode_of, path);
}

}  // namespace render
