// The rules a picture must keep to be drawn by the intro's scenes: the glyphs the stream may
// carry, no blink, cells only on the scene's canvas and off its ESC[K cell, the board's hold
// row left blank, and a formed stream within its size budget. art/ loads a picture; these
// rules judge it against the scenes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "art/picture.h"
#include "stream/scene_geometry.h"

namespace stream {

// Every broken rule, one message per cell and rule, in row-major order:
// "FILE: row R, column C: RULE".
std::vector<std::string> picture_errors(const art::Picture& picture, Scene scene);

// A picture's refusal lists this many broken rules, then how many more there are, so that the
// first ones stay on the screen.
inline constexpr std::size_t kMaxPictureErrorsShown = 20;

// Throws art::ArtError whose message lists the first kMaxPictureErrorsShown broken rules, one
// per line, and then "FILE: and N more (M in all)".
void check_picture(const art::Picture& picture, Scene scene);

// The size budget: the stream formed from `logo` and `board`, `stream_bytes` long, must leave
// room for its end mark in one 64 KiB segment. Throws art::ArtError naming both pictures.
void check_size_budget(std::size_t stream_bytes, const art::Picture& logo,
                       const art::Picture& board);

}  // namespace stream
