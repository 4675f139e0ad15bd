#include "stream/picture_rules.h"

#include <algorithm>

#include "console/attribute.h"
#include "console/stream_rules.h"
#include "io/number_text.h"

namespace stream {
namespace {

std::string place(const art::Picture& p, const art::PictureCell& c) {
  return p.name + ": row " + std::to_string(c.row) + ", column " + std::to_string(c.col) + ": ";
}

}  // namespace

std::vector<std::string> picture_errors(const art::Picture& picture, Scene scene) {
  const Canvas canvas = canvas_of(scene);
  const Position corner = bottom_right(canvas);
  const std::string scene_name = scene == Scene::logo ? "scene 1" : "scene 2";
  std::vector<std::string> errors;
  for (const art::PictureCell& c : picture.cells) {
    const std::string at = place(picture, c);
    if (c.glyph == console::kEndMark)
      errors.push_back(at + "glyph 24h ($) ends a DOS string, so the stream would stop there");
    if (c.glyph < console::kFirstGlyph)
      errors.push_back(at + "glyph " + io::hex_byte(c.glyph) +
                       " is a control byte in the stream (a console acts on it instead of showing it), so a "
                       "picture cannot hold it");
    if (c.glyph == console::kDeleteGlyph)
      errors.push_back(at + "glyph 7Fh is a control byte to many consoles, so the stream never holds it");
    if (console::blinks(c.attr))  // no SGR of the stream's vocabulary sets it
      errors.push_back(at + "blink or a bright iCE background (attribute bit 7) cannot be built: the intro runs on a console that blinks bit 7, and its stream sets colours only with SGR 0, 1, 30-37 and 40-47; use a dark background (40-47) here");
    if (c.row < canvas.top || c.row > canvas.bottom) {
      errors.push_back(at + "outside the canvas of " + scene_name + " (rows " +
                       std::to_string(canvas.top) + "-" + std::to_string(canvas.bottom) + ")");
    } else if (Position{c.row, c.col} == corner) {
      errors.push_back(at + "the canvas's bottom-right cell (" + std::to_string(corner.row) + ", " +
                       std::to_string(corner.col) + ") must stay blank: the stream clears it with ESC[K");
    }
    if (scene == Scene::board && c.row == kHoldRow)
      errors.push_back(at + "row " + std::to_string(kHoldRow) + " must stay blank: the hold writes there");
  }
  return errors;
}

void check_picture(const art::Picture& picture, Scene scene) {
  const std::vector<std::string> errors = picture_errors(picture, scene);
  if (errors.empty()) return;
  std::string message;
  const std::size_t shown = std::min(errors.size(), kMaxPictureErrorsShown);
  for (std::size_t i = 0; i < shown; ++i) message += (message.empty() ? "" : "\n") + errors[i];
  if (errors.size() > shown) {
    message += "\n" + picture.name + ": " + io::and_more(shown, errors.size());
  }
  throw art::ArtError(message);
}

void check_size_budget(std::size_t stream_bytes, const art::Picture& logo,
                       const art::Picture& board) {
  const std::string problem = console::stream_size_problem(stream_bytes);
  if (problem.empty()) return;
  throw art::ArtError("the stream formed from " + logo.name + " and " + board.name + " is " + problem +
                      "; fewer picture cells or fewer colour changes make it smaller");
}

}  // namespace stream
