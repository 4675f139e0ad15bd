#include "player/recording.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace player {
namespace {

constexpr std::size_t kTextMemory = 0xB8000;

// A program that changes the DAC in some other order than the fade's still gets a snapshot
// at least this often while it keeps changing it.
constexpr double kMaxSnapshotGap = 1.0 / 240.0;

bool same_colours(const emu::Dac& a, const emu::Dac& b) {
  return a.eight_bit == b.eight_bit && a.entries == b.entries;
}

// The screen DOS leaves when the command was typed: the prompt and the command on row 1,
// the cursor at the start of row 2.
void write_start_screen(std::span<std::uint8_t> memory, const std::string& command_line) {
  for (std::size_t cell = 0; cell < console::kRows * console::kCols; ++cell) {
    memory[kTextMemory + 2 * cell] = 0x20;
    memory[kTextMemory + 2 * cell + 1] = console::kDefaultAttribute;
  }
  const std::size_t length = std::min<std::size_t>(command_line.size(), console::kCols);
  for (std::size_t i = 0; i < length; ++i) {
    memory[kTextMemory + 2 * i] = static_cast<std::uint8_t>(command_line[i]);
  }
}

console::Screen read_text_screen(std::span<const std::uint8_t> memory) {
  console::Screen screen{};
  for (int row = 0; row < console::kRows; ++row) {
    for (int col = 0; col < console::kCols; ++col) {
      const std::size_t at = kTextMemory + 2 * static_cast<std::size_t>(row * console::kCols + col);
      screen[row][col] = {memory[at], memory[at + 1]};
    }
  }
  return screen;
}

}  // namespace

Recording record(std::span<const std::uint8_t> exe, const std::string& name, const ClockOptions& options) {
  if (!(options.bytes_per_second > 0)) throw std::invalid_argument("the console speed must be above 0 bytes a second");
  if (!(options.cpu.instructions_per_second > 0)) {
    throw std::invalid_argument("the CPU speed must be above 0 instructions a second");
  }
  Recording recording;
  recording.bytes_per_second = options.bytes_per_second;
  recording.start_cursor = {2, 1};

  emu::Machine* machine = nullptr;
  bool output_started = false;
  const auto now = [&] {
    return static_cast<double>(machine->instructions()) / options.cpu.instructions_per_second +
           static_cast<double>(machine->port_accesses()) * options.cpu.port_access_seconds;
  };
  const auto snapshot = [&](double time) {
    if (recording.palette.empty() || !same_colours(recording.palette.back().dac, machine->dac())) {
      recording.palette.push_back({time, machine->dac()});
    }
  };

  emu::Hooks hooks;
  hooks.on_dac_write = [&](int entry) {
    const double time = now();
    // The fade sweeps from entry 255 down to 0, so a pass is complete when entry 0 is written.
    if (entry == 0 || time - recording.palette.back().time >= kMaxSnapshotGap) snapshot(time);
  };
  hooks.on_output = [&](std::span<const std::uint8_t> bytes) {
    if (!output_started) {
      output_started = true;
      recording.stream_start = now();
      snapshot(recording.stream_start);  // the palette the mode set loaded
    }
    recording.output.insert(recording.output.end(), bytes.begin(), bytes.end());
  };

  emu::Machine m(std::move(hooks));
  machine = &m;
  m.load(exe, name);
  m.dac() = emu::default_dac();
  write_start_screen(m.memory(), options.command_line);
  recording.start_screen = read_text_screen(m.memory());
  snapshot(0.0);

  const emu::State state = m.run();
  if (state == emu::State::stopped) throw std::runtime_error(name + ": " + m.stop_message());
  recording.exit_code = m.exit_code();
  const double end = now();
  if (!output_started) recording.stream_start = end;
  snapshot(std::max(end, recording.palette.back().time));
  return recording;
}

std::size_t bytes_due(const Recording& recording, double seconds) {
  const std::size_t size = recording.output.size();
  if (seconds >= recording.duration()) return size;
  if (seconds < recording.stream_start) return 0;
  const double due = std::floor((seconds - recording.stream_start) * recording.bytes_per_second);
  return std::min(size, static_cast<std::size_t>(due));
}

Playback start_playback(const Recording& recording) {
  Playback playback{&recording, Moment{}, 0, 0, 0.0};
  playback.now.console.profile = console::Profile::lenient;
  playback.now.dac = recording.palette.empty() ? emu::default_dac() : recording.palette.front().dac;
  playback.now.text_visible = false;
  advance_to(playback, 0.0);
  return playback;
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

}  // namespace player
