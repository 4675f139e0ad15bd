// A small intro for the player's tests: a coloured picture, a pause of invisible writes, then
// the screen cleared and a credit on row 2 from column 19, as the real intro ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace player_test {

inline std::string picture_stream() {
  std::string s = "\x1b[2J";
  // A 6-row picture in the middle of the screen: blocks and shades in several attributes.
  const char* rows[] = {"\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF",
                        "\xB3 \xDB\xDB\xB2\xB2\xB1\xB1\xB0\xB0 \xB3",
                        "\xB3 \xDC\xDC PLAY \xDF\xDF\xB3",
                        "\xB3 \xDE\xDD [QeX] \xFA\xB3",
                        "\xB3\x92\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\x92\xB3",
                        "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9"};
  const char* colours[] = {"\x1b[0;1;30;47m", "\x1b[0;36m", "\x1b[1;31;41m", "\x1b[0;1m", "\x1b[0;30;44m", "\x1b[0;1;47m"};
  s += "\x1b[9B";
  for (int r = 0; r < 6; ++r) {
    s += "\x1b[34C";
    s += colours[r];
    s += rows[r];
    s += "\x1b[0m\r\n";
  }
  return s;
}

// Invisible writes keep the picture up for a while, as the intro's hold does.
inline std::string pause_stream() {
  std::string s = "\x1b[0;30m";
  for (int i = 0; i < 40; ++i) s += "\x1b[1A \x1b[B";
  return s;
}

// The closing credit: "· ·· ── Coded by Kiln [QeX] ── ·· ·" in CP437, in its colours.
inline std::string credit_stream() {
  return "\x1b[2J\r\n\x1b[18C"
         "\x1b[0;1;30m\xFA \xFA\xFA \x1b[0m\xC4\xC4 \x1b[1mCoded by \x1b[0;1;36mKiln \x1b[0;36m[\x1b[1mQeX"
         "\x1b[0;36m] \x1b[0m\xC4\xC4 \x1b[1;30m\xFA\xFA \xFA\x1b[0m\r\n";
}

inline std::vector<std::uint8_t> intro_stream() {
  const std::string s = picture_stream() + pause_stream() + credit_stream();
  return {s.begin(), s.end()};
}

// Where the picture stands complete on screen: the byte just after its last row.
inline std::size_t picture_complete_offset() { return picture_stream().size(); }

}  // namespace player_test
