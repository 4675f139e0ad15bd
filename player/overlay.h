// The player's own notes, drawn over a frame so that the painter sends them, and takes them
// away again, like any other change of the picture: the panel of keys and a status line.
#pragma once

#include <string_view>

#include "timeline/frame.h"

namespace player {

using timeline::Frame;

// A box in the middle of the screen listing the keys `play` answers.
void draw_keys_panel(Frame& frame);

// One line of CP437 text, centred on the bottom row in the panel's colours.
void draw_status_line(Frame& frame, std::string_view text);

}  // namespace player
