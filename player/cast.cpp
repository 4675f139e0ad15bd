/*
 * Replays a recording at a fixed frame rate and writes it as a JSON header line followed by timed
 * output events. One painter and one playback serve the whole run: each step advances the
 * playback, paints its frame and writes the bytes if there are any. The begin sequence must
 * precede the first paint, and the end sequence follows the last.
 */
#include "player/cast.h"

#include <charconv>
#include <cmath>

#include "timeline/frame.h"
#include "timeline/playback.h"

namespace player {
namespace {

std::string seconds_text(double seconds) {
  char text[32];
  // to_chars ignores the locale, so the decimal mark is always a point, as JSON needs: 1/30 gives
  // 0.033333.
  const auto result = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 6);
  return std::string(text, result.ptr);
}

void write_event(std::ostream& out, double seconds, std::string_view bytes) {
  out << '[' << seconds_text(seconds) << ", \"o\", " << json_string(bytes) << "]\n";
}

}  // namespace

std::string json_string(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      // Bytes from 80h up pass unchanged, which keeps UTF-8 sequences whole.
      out += c;
    }
  }
  out += '"';
  return out;
}

void write_cast(std::ostream& out, const timeline::Recording& recording, const CastOptions& options) {
  out << "{\"version\": 2, \"width\": " << console::kCols << ", \"height\": " << console::kRows;
  if (!options.title.empty()) out << ", \"title\": " << json_string(options.title);
  out << ", \"env\": {\"TERM\": \"xterm-256color\"}}\n";
  Painter painter;
  painter.mode = options.colors;
  timeline::Playback playback = timeline::start_playback(recording);
  const double duration = recording.duration();
  const double period = 1.0 / options.frames_per_second;

  write_event(out, 0.0, begin_sequence(painter) + paint(painter, timeline::frame_of(playback)));
  for (long tick = 1;; ++tick) {
    // Multiplying the tick, rather than adding up periods, keeps rounding errors from piling up
    // over a long run.
    const double time = static_cast<double>(tick) * period;
    if (time >= duration) break;
    timeline::advance_to(playback, time);
    const std::string bytes = paint(painter, timeline::frame_of(playback));
    if (!bytes.empty()) write_event(out, time, bytes);
  }
  // The ticks stop short of the end: at 30 frames a second a run of 1.01 s has its last at 1.0, so
  // the final state is painted here.
  timeline::advance_to(playback, duration);
  std::string last = paint(painter, timeline::frame_of(playback));
  last += end_sequence(painter, timeline::final_cursor(playback, timeline::ShowingEnd::as_asked));
  // Strictly later than the frames before it, even for a run that is over at once.
  write_event(out, std::max(duration, period / 2), last);
}

}  // namespace player
