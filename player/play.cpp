#include "player/play.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "console/attribute.h"
#include "pc/text_mode.h"
#include "player/overlay.h"
#include "player/terminal.h"
#include "timeline/frame.h"

namespace player {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kStatusShown = std::chrono::seconds(2);
constexpr auto kIdleWake = std::chrono::milliseconds(250);  // while nothing moves
// How long an art file's caption stands in place of the last row, where the terminal has no
// line below the screen, unless a key takes it away sooner.
constexpr auto kCaptionShown = std::chrono::seconds(3);

// A run seen to its end, or stopped where asked, leaves the prompt on the cursor's row.
timeline::ShowingEnd showing_end_of(PlayEnd end) {
  return end == PlayEnd::finished || end == PlayEnd::stopped_at ? timeline::ShowingEnd::as_asked
                                                                 : timeline::ShowingEnd::broken_off;
}

double seconds_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

Clock::time_point after(Clock::time_point from, double seconds) {
  return from + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

std::string seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", seconds);
  return text;
}

// Where in the run the player stands: a moment of the run tied to a moment of the wall
// clock, moving on with it unless held.
struct RunClock {
  double at = 0;
  Clock::time_point since;
  bool moving = true;
  double now(Clock::time_point wall) const { return moving ? at + seconds_between(since, wall) : at; }
  void set_moving(bool move, Clock::time_point wall) {
    at = now(wall);
    since = wall;
    moving = move;
  }
  void jump(double to, Clock::time_point wall) {
    at = to;
    since = wall;
  }
};

class Player {
 public:
  Player(const Recording& recording, const PlayOptions& options, int input_fd, int output_fd)
      : options_(options), output_fd_(output_fd), terminal_(input_fd, output_fd), recording_(&recording),
        playback_(start_playback(recording)) {
    painter_.mode = options.colors;
    painter_.caption = options.caption;
    fit_caption(terminal_size(output_fd));
    terminal_.write(begin_sequence(painter_));
  }

  PlayResult run() {
    const auto start = Clock::now();
    clock_.since = start;
    const double period = 1.0 / options_.frames_per_second;
    PlayResult result{PlayEnd::finished};
    for (;;) {
      const auto wall = Clock::now();
      const double at = std::min(clock_.now(wall), end_time());
      seek(at);
      const bool done = at >= end_time();
      // The last frame is the run's own, without the player's notes.
      if (!too_small_) terminal_.write(paint(painter_, done ? frame_of(playback_) : composed(wall)));
      if (done) {
        result = {options_.stop_at && *options_.stop_at < recording_->duration() ? PlayEnd::stopped_at
                                                                                 : PlayEnd::finished};
        break;
      }
      // The next frame is due on the next tick of the refresh; a late frame skips ticks
      // rather than crowding them. Nothing moving, the loop only wakes for keys and notes.
      auto deadline = wall + kIdleWake;
      if (clock_.moving) {
        const double next_tick = (std::floor(seconds_between(start, wall) / period) + 1) * period;
        deadline = std::min(after(start, next_tick), after(wall, end_time() - at));
      }
      if (status_until_ > wall) deadline = std::min(deadline, status_until_);
      const Event event = terminal_.wait_until(deadline);
      if (event.wake == Wake::signal) {
        result = {PlayEnd::signalled, terminal_.signal()};
        break;
      }
      if (event.wake == Wake::key && !answer(event.key)) {
        result = {PlayEnd::quit};
        break;
      }
      if (event.wake == Wake::suspend) suspend();
      if (event.wake == Wake::resize) fit_window();
    }
    if (result.end == PlayEnd::finished && !too_small_) show_caption_in_place(result);
    if (too_small_) {
      terminal_.write("\x1b[0m\r\n");  // below the message, the only thing on screen
    } else {
      terminal_.write(end_sequence(painter_, end_cursor(result.end)));
    }
    terminal_.restore();
    return result;
  }

 private:
  const PlayOptions& options_;
  int output_fd_;
  TerminalSession terminal_;
  Painter painter_;
  const Recording* recording_;         // the run at the speed chosen now
  std::optional<Recording> repaced_;   // the run at another speed, once `+` or `-` asked for one
  Playback playback_;
  RunClock clock_;
  bool paused_ = false;     // by the space key
  bool keys_shown_ = false;
  bool too_small_ = false;  // the window is below 80 x 25
  std::string status_;
  Clock::time_point status_until_{};

  double end_time() const {
    return options_.stop_at ? std::min(*options_.stop_at, recording_->duration()) : recording_->duration();
  }

  // Shows the run at `seconds`: onward from where it is, or redrawn from the start when
  // that lies behind.
  void seek(double seconds) {
    if (seconds < playback_.time) playback_ = start_playback(*recording_);
    advance_to(playback_, seconds);
  }

  void jump(double seconds) {
    const auto wall = Clock::now();
    seconds = std::clamp(seconds, 0.0, end_time());
    clock_.jump(seconds, wall);
    seek(seconds);
  }

  void update_moving() { clock_.set_moving(!paused_ && !keys_shown_ && !too_small_, Clock::now()); }

  void note(std::string text) {
    status_ = std::move(text);
    status_until_ = Clock::now() + kStatusShown;
  }

  Frame composed(Clock::time_point wall) const {
    Frame frame = frame_of(playback_);
    if (keys_shown_) draw_keys_panel(frame);
    if (status_until_ > wall) {
      draw_status_line(frame, status_);
    } else if (paused_) {
      draw_status_line(frame, "Paused at " + seconds_text(playback_.time) + " of " + seconds_text(end_time()) +
                                  ": space goes on, ? shows the keys");
    }
    return frame;
  }

  // Returns false for the key that stops the player.
  bool answer(Key key) {
    if (key == Key::quit) return false;
    if (too_small_) return true;
    if (keys_shown_) {
      // Any key takes the panel away; `?` and the rest do nothing more.
      keys_shown_ = false;
      update_moving();
      return true;
    }
    const auto wall = Clock::now();
    switch (key) {
      case Key::pause:
        paused_ = !paused_;
        update_moving();
        break;
      case Key::forward: jump(clock_.now(wall) + kSkipSeconds); break;
      case Key::back: jump(clock_.now(wall) - kSkipSeconds); break;
      case Key::end: jump(end_time()); break;
      case Key::faster: change_speed(1); break;
      case Key::slower: change_speed(-1); break;
      case Key::help:
        keys_shown_ = true;
        update_moving();
        break;
      case Key::quit:
      case Key::other: break;
    }
    return true;
  }

  // The next speed on the baud menu; the console stays at the byte it has reached.
  void change_speed(int step) {
    const std::optional<int> baud =
        next_baud(options_.baud_menu, options_.bits_per_byte, recording_->bytes_per_second, step);
    if (!baud) {
      note(step > 0 ? "Already the fastest speed on the menu" : "Already the slowest speed on the menu");
      return;
    }
    const auto wall = Clock::now();
    const double at = std::min(clock_.now(wall), end_time());
    seek(at);
    const std::size_t bytes_fed = playback_.bytes_fed;
    if (!repaced_) repaced_ = *recording_;
    repaced_->bytes_per_second = *baud / options_.bits_per_byte;
    recording_ = &*repaced_;
    const double new_at = timeline::moment_keeping_place(*recording_, at, bytes_fed);
    playback_ = start_playback(*recording_);
    jump(new_at);
    note(std::to_string(*baud) + " baud");
  }

  bool is_art() const { return recording_->profile == console::Profile::art; }

  // Where the prompt goes. A program's run seen to its end leaves it where DOS would; an art
  // file, however the player ends, below everything drawn, the caption included, so that the
  // prompt never lands on the art.
  console::Position end_cursor(PlayEnd end) const {
    if (!is_art()) return final_cursor(playback_, showing_end_of(end));
    if (painter_.caption_below && !painter_.caption.empty()) return {console::kRows + 1, 1};
    return final_cursor(playback_, timeline::ShowingEnd::broken_off);
  }

  // An art file's caption has no line below the screen in an exact 80 x 25 terminal: at the
  // end of the piece it stands in place of the last row until a key or a short pause, and the
  // row comes back. A signal meanwhile ends the player as it would have.
  void show_caption_in_place(PlayResult& result) {
    if (!is_art() || painter_.caption_below || painter_.caption.empty()) return;
    terminal_.write(caption_on_last_row(painter_));
    const Event event = terminal_.wait_until(Clock::now() + kCaptionShown);
    if (event.wake == Wake::signal) result = {PlayEnd::signalled, terminal_.signal()};
    if (event.wake == Wake::resize) fit_window();
    if (!too_small_) terminal_.write(paint(painter_, frame_of(playback_)));
  }

  void suspend() {
    clock_.set_moving(false, Clock::now());
    terminal_.write(end_sequence(painter_, end_cursor(PlayEnd::quit)));
    terminal_.suspend();
    fit_window();
  }

  // After any change of size everything is drawn anew: the terminal may have cut or moved
  // what it showed. Below 80 x 25 the run waits and says why.
  void fit_window() {
    const std::optional<TerminalSize> size = terminal_size(output_fd_);
    too_small_ = size && !large_enough(*size);
    if (too_small_) {
      painter_.shown_known = false;
      terminal_.write(std::string(kStartDrawing) + "The window is " + pc::size_text(size->cols, size->rows) +
                      "; the intro needs " + pc::screen_size_text() + ". Make it larger to go on, or press q to stop.");
    } else {
      fit_caption(size);
      terminal_.write(begin_sequence(painter_));
    }
    update_moving();
  }

  // The caption goes on the line below the screen, where the window has one.
  void fit_caption(const std::optional<TerminalSize>& size) { painter_.caption_below = size && size->rows > console::kRows; }
};

}  // namespace

std::optional<int> next_baud(std::span<const int> menu, double bits_per_byte, double bytes_per_second, int step) {
  // A speed between two on the menu (the default is one) moves to the nearer in that direction.
  const double bits = bytes_per_second * bits_per_byte;
  const double slack = bits * 1e-9;
  if (step > 0) {
    for (const int baud : menu) {
      if (baud > bits + slack) return baud;
    }
  } else {
    for (auto it = menu.rbegin(); it != menu.rend(); ++it) {
      if (*it < bits - slack) return *it;
    }
  }
  return std::nullopt;
}

PlayResult play_on_terminal(const Recording& recording, const PlayOptions& options, int input_fd, int output_fd) {
  Player player(recording, options, input_fd, output_fd);
  return player.run();
}

}  // namespace player
