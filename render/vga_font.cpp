#include "render/vga_font.h"

#include <filesystem>

#include "render/truetype_font.h"

namespace render {

std::string first_installed_font(std::span<const FontFile> choices) {
  std::string tried;
  for (const FontFile& font : choices) {
    std::error_code error;
    if (std::filesystem::is_regular_file(font.path, error)) return font.path;
    tried += std::string(tried.empty() ? "" : ", ") + font.path + " (Debian's " + font.package + ")";
  }
  throw FontError("", "no font installed: looked for " + tried);
}

std::array<Glyph, 256> load_cp437_glyphs(const std::string& path, const std::array<char32_t, 256>& unicode_of) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (extension == ".ttf") return truetype_cp437_glyphs(path, unicode_of);
  return cp437_glyphs(load_psf(path), unicode_of, path);
}

}  // namespace render
