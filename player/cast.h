// asciicast v2: what the terminal player draws, as a file that `asciinema play` shows. The
// first line is the header, each further line one burst of output: [seconds, "o", bytes].
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "player/painter.h"
#include "timeline/recording.h"

namespace player {

struct CastOptions {
  ColorMode colors = ColorMode::truecolor;
  double frames_per_second = 30;  // how often the screen is looked at; unchanged frames write nothing
  std::string title;              // UTF-8; the header's "title" when not empty (an art file's SAUCE)
};

// Writes the whole run: the start screen, the fade, the stream, and the cursor left where the
// shell prompt follows.
void write_cast(std::ostream& out, const timeline::Recording& recording, const CastOptions& options);

// `text` as a JSON string literal, quotes included. `text` must be UTF-8.
std::string json_string(std::string_view text);

}  // namespace player
