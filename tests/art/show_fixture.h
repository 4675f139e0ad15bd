// Art files for the tests of `play FILE.ans` and `render FILE.ans`, made here so that each
// test says what it holds: a piece taller than the screen, and one of hostile bytes.
#pragma once

#include <cstdint>
#include <string>

namespace art_test {

// A SAUCE record (with the SUB before it) for character art of `width` columns, with the
// flags byte (iCE colour, letter spacing, aspect) and font name given.
inline std::string sauce(const std::string& title, const std::string& author, const std::string& group, int width = 80,
                         std::uint8_t flags = 0, const std::string& font = "") {
  auto text = [](const std::string& s, std::size_t size) { return (s + std::string(size, ' ')).substr(0, size); };
  std::string r = "SAUCE00" + text(title, 35) + text(author, 20) + text(group, 20) + "19960704";
  r += std::string(4, '\0');                                 // file size: not needed here
  r += std::string("\x01\x01", 2);                           // character art, ANSi
  r += static_cast<char>(width & 0xFF);
  r += static_cast<char>(width >> 8);
  r += std::string("\x19\0\0\0\0\0", 6);                     // 25 rows, tinfo3 and 4
  r += '\0';                                                 // no comments
  r += static_cast<char>(flags);
  r += (font + std::string(22, '\0')).substr(0, 22);

  return "\x1a" + r;
}

inline constexpr int kTallRows = 60;

// Row r starts with a full block, bright red on odd rows and bright green on even ones, then
// its number; CR LF after every row, the last included, as pieces are saved.
inline std::string tall_art() {
  std::string art = "\x1b[0m\x1b[2J";
  for (int r = 1; r <= kTallRows; ++r) {
    art += (r % 2 ? "\x1b[1;31m" : "\x1b[1;32m") + std::string("\xDB") + "\x1b[0m row " + std::to_string(r) + "\r\n";
  }
  return art + sauce("Tall piece", "Kit", "Ourselves");
}

// Blue from the first byte, 26 lines, then the colour reset and a cursor move over ten cells
// of the row that scrolled in last: those cells, never written, must show black.
inline std::string scrolled_blue_art() {
  std::string art = "\x1b[44m";
  for (int r = 1; r <= 26; ++r) art += "line " + std::to_string(r) + "\r\n";
  return art + "\x1b[0m\x1b[10Cx";
}

// One line: five cells blinking on red (under iCE colour: on bright red), then one on red.
inline std::string blinking_red_art(std::uint8_t flags) {
  return "\x1b[5;41m iCE \x1b[0;41m \x1b[0m" + sauce("Bright", "Kit", "Ourselves", 80, flags);
}

// What must never reach a terminal: title and clipboard strings, DCS, private modes, C1
// controls, a reset, a bell; and a SAUCE title that holds an escape and a bell itself.
inline std::string hostile_art() {
  return "\x1b[2J\x1b]0;owned title\x07\x1b]52;c;ZWNobyBvd25lZA==\x07\x1bP+q544e\x1b\\\x1b[0;68;\"rm -rf ~\";13p"
         "\x1b]2;again\x1b\\\x9b" "31m\x9d" "0;c1\x9c\x1b[?1049h\x1b[6n\x1b[21t\x1b" "c\x07\x08\x0b\x0c\x0e\x0f\x7f"
         "\x1b[1;33;44mvisible\x1b[0m\r\n" +
         sauce("\x1b]0;sauce title\x07", "\x1b[6n", "x");
}

}  // namespace art_test
