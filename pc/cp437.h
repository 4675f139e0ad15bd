// Code page 437 as the VGA text mode shows it: every byte is a glyph, including the
// control range 01h-1Fh and 7Fh, so a cell can always be drawn as one Unicode character.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

// kCp437[b] is the character the VGA font shows for byte b. 00h is a blank cell (space),
// FFh the no-break space; every code point is printable and none is a control character.
extern const std::array<char32_t, 256> kCp437;

inline char32_t unicode_of_cp437(std::uint8_t byte) { return kCp437[byte]; }

// Appends the UTF-8 form of a code point (up to U+10FFFF).
void append_utf8(std::string& out, char32_t code_point);

// CP437 text (a SAUCE field, say) in UTF-8, each byte as the glyph the VGA shows for it.
std::string utf8_of_cp437(std::string_view text);

}  // namespace pc
