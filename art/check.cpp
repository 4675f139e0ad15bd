/*
 * Holds a loaded picture against the limits of one scene. picture_errors walks the cells and
 * gathers each broken rule instead of stopping at the first, and check_picture throws when that
 * list is not empty. A picture lists just its non-blank cells, so a place that must stay blank is
 * tested by whether a cell is there at all.
 */
#include "art/check.h"

#include "console/console.h"

namespace art {
namespace {

constexpr int kHoldRow = 12;  // the board's hold writes 506 invisible glyphs across this row

std::string place(const Picture& p, const PictureCell& c) {
  return p.name + ": row " + std::to_string(c.row) + ", column " + std::to_string(c.col) + ": ";
}

}  // namespace

// Both ends belong to the canvas, so each scene has 23 rows: 2 to 24, or 3 to 25.
Canvas canvas_of(Scene scene) {
  return scene == Scene::logo ? Canvas{2, 24} : Canvas{3, 25};
}

std::vector<std::string> picture_errors(const Picture& picture, Scene scene) {
  const Canvas canvas = canvas_of(scene);
  const std::string scene_name = scene == Scene::logo ? "scene 1" : "scene 2";
  std::vector<std::string> errors;
  for (const PictureCell& c : picture.cells) {
    const std::string at = place(picture, c);
    // The tests are independent, so one cell can earn several messages: a 24h at row 12 of the
    // board gives two.
    if (c.glyph == 0x24)
      errors.push_back(at + "glyph 24h ($) ends a DOS string, so the stream would stop there");
    if (c.glyph == 0x7F)
      errors.push_back(at + "glyph 7Fh is a control byte to many consoles, so the stream never holds it");
    if (c.attr & 0x80)
      errors.push_back(at + "blink or iCE colour (attribute bit 7) is not allowed");
    if (c.row < canvas.top || c.row > canvas.bottom) {
      errors.push_back(at + "outside the canvas of " + scene_name + " (rows " +
                       std::to_string(canvas.top) + "-" + std::to_string(canvas.bottom) + ")");
    } else if (c.row == canvas.bottom && c.col == console::kCols) {
      errors.push_back(at + "the canvas's bottom-right cell (" + std::to_string(canvas.bottom) +
                       ", 80) must stay blank: the stream clears it with ESC[K");
    }
    if (scene == Scene::board && c.row == kHoldRow)
      errors.push_back(at + "row 12 must stay blank: the hold writes there");
  }
  return errors;
}

void check_picture(const Picture& picture, Scene scene) {
  const std::vector<std::string> errors = picture_errors(picture, scene);
  if (errors.empty()) return;
  std::string message;
  // The separator is empty before the first message, so the text has no leading line break.
  for (const std::string& e : errors) message += (message.empty() ? "" : "\n") + e;
  throw ArtError(message);
}

}  // namespace art
