// The real-time player: a recording drawn on the host terminal at a fixed refresh, each
// frame showing the run at the wall clock's time, with keys to pause, skip and change the
// console's speed, and the window's size watched.
#pragma once

#include <optional>
#include <span>
#include <string>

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
  // The serial line speeds `+` and `-` step through, slowest first, and what a byte takes on
  // the line; an empty menu leaves the speed as recorded.
  std::span<const int> baud_menu;
  double bits_per_byte = timeline::kBitsPerByte;
  std::string caption;  // UTF-8, on the line below the screen where the terminal has it
};

enum class PlayEnd { finished, stopped_at, quit, signalled };

struct PlayResult {
  PlayEnd end;
  int signal = 0;  // when signalled
};

// Plays on the terminal behind output_fd, reading keys from input_fd. The terminal is put
// back in order on every way out, exceptions and signals included. While the window is
// smaller than 80 x 25 the run waits with a message; every change of size redraws it all.
PlayResult play_on_terminal(const Recording& recording, const PlayOptions& options, int input_fd, int output_fd);

// The speed `+` (step 1) or `-` (step -1) moves to from `bytes_per_second` on the menu, in
// bits a second; nullopt at the menu's end.
std::optional<int> next_baud(std::span<const int> menu, double bits_per_byte, double bytes_per_second, int step);

}  // namespace player
