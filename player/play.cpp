#include "player/play.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "timeline/frame.h"
#include "player/terminal.h"

namespace player {

console::Position final_cursor(const Playback& playback, PlayEnd end) {
  if (end == PlayEnd::finished || end == PlayEnd::stopped_at) {
    return {visible_cursor(playback).row, 1};
  }
  const console::Screen& screen = visible_screen(playback);
  int last = 0;
  for (int row = 1; row <= console::kRows; ++row) {
    for (const console::Cell& cell : screen[row - 1]) {
      if (cell.glyph != 0x20 || (cell.attr & 0x70) != 0) last = row;
    }
  }
  return {last + 1, 1};
}

PlayResult play_on_terminal(const Recording& recording, const PlayOptions& options, int input_fd, int output_fd) {
  using clock = std::chrono::steady_clock;
  TerminalSession terminal(input_fd, output_fd);
  Painter painter;
  painter.mode = options.colors;
  terminal.write(begin_sequence(painter));

  Playback playback = start_playback(recording);
  const double end_time = options.stop_at ? std::min(*options.stop_at, recording.duration()) : recording.duration();
  const double period = 1.0 / options.frames_per_second;
  auto start = clock::now();
  PlayResult result{options.stop_at && *options.stop_at < recording.duration() ? PlayEnd::stopped_at
                                                                                 : PlayEnd::finished};
  for (;;) {
    const double elapsed = std::chrono::duration<double>(clock::now() - start).count();
    advance_to(playback, std::min(elapsed, end_time));
    terminal.write(paint(painter, frame_of(playback)));
    if (elapsed >= end_time) break;
    // The next frame is due on the next tick of the refresh; a late frame skips ticks
    // rather than crowding them.
    const double next_tick = (std::floor(elapsed / period) + 1) * period;
    const auto deadline =
        start + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(std::min(next_tick, end_time)));
    const Wake wake = terminal.wait_until(deadline);
    if (wake == Wake::quit) {
      result = {PlayEnd::quit};
      break;
    }
    if (wake == Wake::signal) {
      result = {PlayEnd::signalled, terminal.signal()};
      break;
    }
    if (wake == Wake::suspend) {
      // The run stands still while the player is stopped, then the screen is drawn anew.
      const auto stopped = clock::now();
      terminal.write(end_sequence(painter, final_cursor(playback, PlayEnd::quit)));
      terminal.suspend();
      start += clock::now() - stopped;
      terminal.write(begin_sequence(painter));
    }
  }
  terminal.write(end_sequence(painter, final_cursor(playback, result.end)));
  terminal.restore();
  return result;
}

}  // namespace player
