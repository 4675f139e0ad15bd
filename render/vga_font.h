// The font the pictures draw with, found where Debian installs it: the IBM VGA ROM font of
// fonts-pc first, console-data's CP437 console font when fonts-pc is not installed.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "render/font.h"
#include "render/truetype_font.h"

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

// The faces an art file's SAUCE may name (its font-name field: "IBM VGA", "IBM EGA", ...) that
// Debian's fonts-pc ships, and --font names. The 43- and 50-line modes draw in the 8 x 8
// face; fonts-pc's is the CGA's, the one 8 x 8 face it ships. The stretch is the one that
// fills a 4:3 display with the mode's screen: 720 x 400 (1.35), 640 x 350 or 720 x 350.
struct FontFace {
  const char* name;
  const char* path;
  PixelCell cell;
  double aspect_stretch;
};
inline constexpr std::array<FontFace, 5> kFontFaces = {{
    {"IBM VGA", kVgaRomFontPath, {16, 8, 16}, 540.0 / 400},
    {"IBM VGA50", "/usr/share/fonts/pc/Px_IBM_CGA.ttf", {8, 8, 8}, 540.0 / 400},
    {"IBM EGA", "/usr/share/fonts/pc/Px_IBM_EGA8.ttf", {16, 8, 14}, 480.0 / 350},
    {"IBM EGA43", "/usr/share/fonts/pc/Px_IBM_CGA.ttf", {8, 8, 8}, 480.0 / 350},
    {"IBM MDA", "/usr/share/fonts/pc/Px_IBM_MDA.ttf", {16, 9, 14, 1}, 540.0 / 350},
}};
inline constexpr const FontFace& kVgaFace = kFontFaces[0];

// The face a SAUCE font name or --font names, in any case; a name with the code page 437
// after it ("IBM VGA 437") is the same face. Nothing for any other name.
std::optional<FontFace> find_font_face(std::string_view name);

// "IBM VGA, IBM VGA50, ...": the names, for help and messages.
std::string font_face_names();

// The first of kFontChoices that is installed.
inline std::string default_font_path() { return first_installed_font(kFontChoices); }

// The glyph for each CP437 byte of the font in `path`: a .ttf through FreeType, anything else as
// a PSF1 console font. Throws FontError.
std::array<Glyph, 256> load_cp437_glyphs(const std::string& path, const std::array<char32_t, 256>& unicode_of);

}  // namespace render
