// The rules a picture must keep to be drawn by the intro's scenes: the glyphs the stream may
// carry, no blink, cells only on the scene's canvas and off its ESC[K cell, the board's hold
// row left blank, and a formed stream within its size budget. art/ loads a picture; these
// rules judge it against the scenes, and say what to do about each problem.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/picture.h"
#include "io/error.h"
#include "stream/scene_geometry.h"

namespace stream {

// What messages call a scene's picture: "the logo", "the board".
std::string_view picture_role(Scene scene);

// Every problem, in row-major order of where it starts. A run of the same problem along a row
// is one problem with a column range; a drawing that would fit its canvas but stands off it is
// one problem for the whole file, saying how many rows to move it and which way (and the
// cells that would then land on a row or cell the scene keeps blank are named as such).
std::vector<io::Problem> picture_problems(const art::Picture& picture, Scene scene);

// Only the rules of the glyphs and colours, wherever the cells stand (for art that is not a
// scene's picture, such as the credit's).
std::vector<io::Problem> glyph_problems(const art::Picture& picture);

// Throws art::ArtError carrying picture_problems() when there are any.
void check_picture(const art::Picture& picture, Scene scene);

// How many rows (down positive, up negative) the drawing must move to stand on its scene's
// canvas, when that is not 0 and its rows fit there; nothing when it stands on the canvas
// already or is taller than the canvas.
std::optional<int> canvas_shift(const art::Picture& picture, Scene scene);

// The picture with every cell moved down by `rows` (up when negative); glyphs and colours
// stay as they are. Cells that would leave the screen are a fault of the caller's.
art::Picture moved(const art::Picture& picture, int rows);

// The size budget: the stream formed from `logo` and `board`, `stream_bytes` long, must leave
// room for its end mark in one 64 KiB segment. Throws art::ArtError naming both pictures.
void check_size_budget(std::size_t stream_bytes, const art::Picture& logo,
                       const art::Picture& board);

}  // namespace stream
