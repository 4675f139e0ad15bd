/*
 * Maps a time to a console state by feeding the console the recorded bytes due by then.
 * start_playback sets up time 0 and advance_to carries on from there, with bytes_fed and
 * palette_index marking how far it has got. The functions for the screen and cursor only read that
 * state. A playback points to its recording, which must outlive it.
 */
#include "timeline/playback.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "console/attribute.h"

namespace timeline {

std::size_t bytes_due(const Recording& recording, double seconds) {
  const std::size_t size = recording.output.size();
  // Returned outright, so that rounding in the product below cannot hold back the last byte.
  if (seconds >= recording.duration()) return size;
  if (seconds < recording.stream_start) return 0;
  // At 1000 bytes a second, 0.0025 s into the stream gives 2.5, so 2 bytes.
  const double due = std::floor((seconds - recording.stream_start) * recording.bytes_per_second);
  return std::min(size, static_cast<std::size_t>(due));
}

Playback start_playback(const Recording& recording) {
  Playback playback{&recording, Moment{}, 0, 0, 0.0};
  playback.now.console.profile = recording.profile;
  if (!recording.palette.empty()) playback.now.dac = recording.palette.front().dac;
  playback.now.text_visible = false;
  advance_to(playback, 0.0);
  return playback;
}

double moment_keeping_place(const Recording& recording, double at, std::size_t bytes_fed) {
  if (at <= recording.stream_start) return at;
  // With 10 bytes fed at 100 a second and a stream start of 2.0 this gives 2.105, where bytes_due
  // finds 10 again.
  return std::min(recording.duration(),
                  recording.stream_start + (static_cast<double>(bytes_fed) + 0.5) / recording.bytes_per_second);
}

void advance_to(Playback& playback, double seconds) {
  if (seconds < playback.time) return;
  playback.time = seconds;
  const Recording& recording = *playback.recording;

  const auto& palette = recording.palette;
  while (playback.palette_index + 1 < palette.size() && palette[playback.palette_index + 1].time <= seconds) {
    ++playback.palette_index;
  }
  if (!palette.empty()) playback.now.dac = palette[playback.palette_index].dac;

  playback.now.text_visible = seconds >= recording.stream_start;
  const std::size_t due = bytes_due(recording, seconds);
  if (due > playback.bytes_fed) {
    // Feeds only the new bytes, as the console already holds the effect of the earlier ones.
    console::feed(playback.now.console,
                  std::span(recording.output).subspan(playback.bytes_fed, due - playback.bytes_fed));
    playback.bytes_fed = due;
  }
}

const console::Screen& visible_screen(const Playback& playback) {
  return playback.now.text_visible ? playback.now.console.screen : playback.recording->start_screen;
}

console::Position visible_cursor(const Playback& playback) {
  return playback.now.text_visible ? playback.now.console.cursor : playback.recording->start_cursor;
}

console::Position final_cursor(const Playback& playback, ShowingEnd end) {
  if (end == ShowingEnd::as_asked) {
    return {visible_cursor(playback).row, 1};
  }
  const console::Screen& screen = visible_screen(playback);
  // Stays 0 on a blank screen, which puts the cursor on row 1.
  int last = 0;
  for (int row = 1; row <= console::kRows; ++row) {
    for (const console::Cell& cell : screen[row - 1]) {
      if (!console::is_blank(cell.glyph, cell.attr)) last = row;
    }
  }
  return {last + 1, 1};
}

}  // namespace timeline
