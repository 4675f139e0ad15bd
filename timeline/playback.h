// Walking a recording forward in time: the palette in force and the bytes the console has
// taken in at each moment.
#pragma once

#include <cstddef>

#include "console/console.h"
#include "pc/dac.h"
#include "timeline/recording.h"

namespace timeline {

// How many output bytes the console has taken in by `seconds` (byte i is done at
// stream_start + (i + 1) / bytes_per_second); all of them from duration() on.
std::size_t bytes_due(const Recording& recording, double seconds);

// What is on the screen at one moment.
struct Moment {
  console::Console console;  // the recording's profile: hostile output is shown, never executed
  pc::Dac dac;              // the palette in force
  bool text_visible;         // false before the stream starts (start screen shown instead)
};

// Walks a recording forward in time; advance_to() only ever moves forward.
struct Playback {
  const Recording* recording;
  Moment now;
  std::size_t bytes_fed = 0;
  std::size_t palette_index = 0;
  double time = 0;           // the moment `now` shows
};
Playback start_playback(const Recording& recording);
void advance_to(Playback& playback, double seconds);

// Where a showing that had taken in `bytes_fed` bytes at `at` stands in `recording` (the same
// run at another console speed): half a byte's time past that byte, so that rounding keeps it;
// before the stream starts, `at` itself. A speed change keeps the place in the run this way.
double moment_keeping_place(const Recording& recording, double at, std::size_t bytes_fed);

// The cells on view: the start screen before the stream starts, the console's screen after.
const console::Screen& visible_screen(const Playback& playback);
// Where the cursor stands on the cells on view.
console::Position visible_cursor(const Playback& playback);

// How a showing of the run ended: seen to its end or to the moment asked for, or broken off.
enum class ShowingEnd { as_asked, broken_off };

// Where the cursor is left at the end, so that the shell prompt follows as it would in DOS:
// on the console's cursor's row when the showing ends as asked, below the last row in use
// when it is broken off (row 26 when that is the last row of the screen).
console::Position final_cursor(const Playback& playback, ShowingEnd end);

}  // namespace timeline
