// The real-time player: a recording drawn on the host terminal at a fixed refresh, each
// frame showing the run at the wall clock's time.
#pragma once

#include <optional>

#include "player/painter.h"
#include "timeline/playback.h"
#include "timeline/recording.h"

namespace player {

using timeline::Playback;
using timeline::Recording;

struct PlayOptions {
  ColorMode colors = ColorMode::truecolor;
  double frames_per_second = 60;
  std::optional<double> stop_at;  // seconds: play up to here, then leave the screen as it is
};

enum class PlayEnd { finished, stopped_at, quit, signalled };

struct PlayResult {
  PlayEnd end;
  int signal = 0;  // when signalled
};

// Plays on the terminal behind output_fd, reading `q` from input_fd. The terminal is put back
// in order on every way out, exceptions included.
PlayResult play_on_terminal(const Recording& recording, const PlayOptions& options, int input_fd, int output_fd);

// Where the cursor is left at the end, so that the shell prompt follows as it would in DOS:
// on the console's cursor's row when the run ends or stops as asked, below the last row in
// use when it is broken off (row 26 when that is the last row of the screen).
console::Position final_cursor(const Playback& playback, PlayEnd end);

}  // namespace player
