// Where the scenes stand on the screen: the rows and cells that the phases, the encoder, the
// ellipse order and the picture rules all agree on. docs/stream-format.md tells the story.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/console.h"

namespace stream {

using console::Position;

// The anchor sequence, written right after a CR LF: column 1, down 22 rows or until the move
// stops at the bottom edge, column 1 again. It is the only way the stream learns its row
// without absolute moves; the canvas ends on the row where it leaves the cursor.
inline constexpr std::string_view kAnchorSequence = "\r\n\x1b[255D\x1b[22B\x1b[255D";
inline constexpr int kAnchorDrop = 22;  // the rows of its ESC[22B: a canvas is 23 rows tall

// The number the anchor spells before its one 'B', so that the sequence and kAnchorDrop
// cannot drift apart.
constexpr int anchor_drop_spelt() {
  std::size_t at = kAnchorSequence.find('B');
  int value = 0, scale = 1;
  while (at > 0 && kAnchorSequence[at - 1] >= '0' && kAnchorSequence[at - 1] <= '9') {
    value += (kAnchorSequence[--at] - '0') * scale;
    scale *= 10;
  }
  return value;
}
static_assert(anchor_drop_spelt() == kAnchorDrop, "the anchor's ESC[nB must move kAnchorDrop rows");

// The rows the stream addresses for a scene: from kAnchorDrop rows above the anchor's row down
// to it, across all 80 columns. A scene's erase region is its whole canvas. The bottom-right
// cell is blanked by ESC[K and never takes a glyph: the cursor would leave the canvas, and on
// row 25 the screen would scroll.
struct Canvas {
  int top;
  int bottom;
};
inline constexpr Position bottom_right(Canvas c) { return {c.bottom, console::kCols}; }

enum class Scene { logo = 1, board = 2 };

// Scene 1: ESC[2J CR LF leaves the cursor on (2, 1), and the anchor ends 22 rows lower.
inline constexpr Canvas kLogoCanvas{2, 2 + kAnchorDrop};
// Scene 2: the CR LF after the logo's erase leaves the cursor on row 14, and the anchor's move
// stops at the bottom edge.
inline constexpr Canvas kBoardCanvas{console::kRows - kAnchorDrop, console::kRows};

inline constexpr Canvas canvas_of(Scene scene) {
  return scene == Scene::logo ? kLogoCanvas : kBoardCanvas;
}

// Scene 1 grows ring by ring around this cell, over the whole logo canvas.
inline constexpr Position kEllipseCentre{13, 41};

// The scene 2 draw starts from column 1 of this row (ESC[3A from the anchor's row 25).
inline constexpr int kBoardDrawStartRow = 22;

// The hold writes 506 invisible glyphs across this row, so the board leaves it blank.
inline constexpr int kHoldRow = 12;

// The closing credit starts here, after the two clears, outside both canvases.
inline constexpr Position kCreditStart{2, 19};

}  // namespace stream
