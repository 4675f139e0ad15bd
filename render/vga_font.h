// The font the pictures draw with, found where Debian installs it: the IBM VGA ROM font of
// fonts-pc first, console-data's CP437 console font when fonts-pc is not installed.
#pragma once

#include <array>
#include <span>
#include <string>

#include "render/font.h"

namespace render {

// The VGA ROM font as a TrueType pixel font (fonts-pc); drawn at 16 pixels it is the ROM's 8 x 16.
inline constexpr const char* kVgaRomFontPath = "/usr/share/fonts/pc/Px_IBM_VGA8.ttf";
// The CP437 8 x 16 console font of console-data; about 30 of its glyphs differ from the ROM's
// (most letters 8 pixels wide where the ROM leaves the eighth column empty).
inline constexpr const char* kConsoleFontPath = "/usr/share/consolefonts/default8x16.psf.gz";

// A font file and the Debian package that installs it.
struct FontFile {
  const char* path;
  const char* package;
};

// The fonts the pictures may draw with, the better first.
inline constexpr std::array<FontFile, 2> kFontChoices = {{
    {kVgaRomFontPath, "fonts-pc"},
    {kConsoleFontPath, "console-data"},
}};

// The first of `choices` that is installed. Throws FontError naming each, and the package that
// brings it, when none is.
std::string first_installed_font(std::span<const FontFile> choices);

// The first of kFontChoices that is installed.
inline std::string default_font_path() { return first_installed_font(kFontChoices); }

// The glyph for each CP437 byte of the font in `path`: a .ttf through FreeType, anything else as
// a PSF1 console font. Throws FontError.
std::array<Glyph, 256> load_cp437_glyphs(const std::string& path, const std::array<char32_t, 256>& unicode_of);

}  // namespace render
