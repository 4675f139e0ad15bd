/*
 * Draws the list of keys and a one-line note straight into the cells of a frame, on top of the
 * picture already there. Both functions work out a centred place from the screen's size and write
 * through put, which drops cells outside the screen. Nothing is kept between calls, so the caller
 * draws them again on each frame that should carry them.
 */
#include "player/overlay.h"

#include <algorithm>
#include <array>
#include <string>

#include "player/keys.h"

#include "pc/vga_palette.h"

namespace player {
namespace {

using pc::Rgb;

// Bright white (15) on the VGA's blue (1), the colours of a DOS program's own dialog.
constexpr Rgb kText = pc::kVgaTextColours[15];
constexpr Rgb kPanel = pc::kVgaTextColours[1];

// CP437: 1Ah and 1Bh are the right and left arrows; C9h, BBh, C8h, BCh, CDh, BAh the double frame.
const std::string kSkip = std::to_string(kSkipSeconds);
// Built at start-up from kSkip, so it has to stay below it: objects of one file are initialised in
// order of definition.
const std::array<std::string, 8> kKeys = {
    "Keys while playing",
    "",
    "space        pause, go on",
    "\x1A  \x1B         " + kSkip + " seconds on, " + kSkip + " seconds back",
    "Enter  End   to the end",
    "+  -         faster, slower on the baud menu",
    "?            show or hide these keys",
    "q            stop     Ctrl-C end     Ctrl-Z suspend",
};

void put(Frame& frame, int row, int col, std::uint8_t glyph) {
  if (row < 0 || row >= console::kRows || col < 0 || col >= console::kCols) return;
  frame[row][col] = {glyph, kText, kPanel};
}

void put_text(Frame& frame, int row, int col, std::string_view text) {
  for (const char c : text) put(frame, row, col++, static_cast<std::uint8_t>(c));
}

}  // namespace

void draw_keys_panel(Frame& frame) {
  std::size_t widest = 0;
  for (const auto& line : kKeys) widest = std::max(widest, line.size());
  const int inner = static_cast<int>(widest) + 2;  // a blank column each side
  const int height = static_cast<int>(kKeys.size()) + 2;
  // Eight lines and two borders make a height of 10; on 25 rows that gives top 7, so the box
  // covers rows 7 to 16, counted from 0.
  const int top = (console::kRows - height) / 2;
  const int left = (console::kCols - inner - 2) / 2;
  for (int row = top; row < top + height; ++row) {
    const bool edge = row == top || row == top + height - 1;
    put(frame, row, left, edge ? (row == top ? 0xC9 : 0xC8) : 0xBA);
    for (int col = left + 1; col <= left + inner; ++col) put(frame, row, col, edge ? 0xCD : 0x20);
    put(frame, row, left + inner + 1, edge ? (row == top ? 0xBB : 0xBC) : 0xBA);
  }
  for (std::size_t i = 0; i < kKeys.size(); ++i) put_text(frame, top + 1 + static_cast<int>(i), left + 2, kKeys[i]);
}

void draw_status_line(Frame& frame, std::string_view text) {
  // Leaves room for a blank at each end, so left can't go negative. A text of 10 on 80 columns has
  // width 12 and left 34, with its blanks in columns 34 and 45.
  text = text.substr(0, console::kCols - 2);
  const int width = static_cast<int>(text.size()) + 2;
  const int left = (console::kCols - width) / 2;
  put(frame, console::kRows - 1, left, 0x20);
  put_text(frame, console::kRows - 1, left + 1, text);
  put(frame, console::kRows - 1, left + width - 1, 0x20);
}

}  // namespace player
