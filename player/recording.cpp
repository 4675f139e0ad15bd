#include "player/recording.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace player {
namespace {

constexpr std::size_t kTextMemory = 0xB8000;

// A program that changes the DAC in some other order than the fade's still gets a snapshot
// at least this often while it keeps changing it. A fade pass takes a few milliseconds on the
// default PC, so each pass stays one snapshot; on a CPU model slow enough for a pass to take
// longer, the half-darkened palette of the moment is shown, as that PC would show it.
constexpr double kMaxSnapshotGap = 1.0 / 30.0;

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
  // Changes made at one instant (a mode set reloading all 256 entries) become one snapshot.
  const auto snapshot = [&](double time) {
    auto& palette = recording.palette;
    if (!palette.empty() && palette.back().time == time) {
      palette.back().dac = machine->dac();
    } else if (palette.empty() || !same_colours(palette.back().dac, machine->dac())) {
      palette.push_back({time, machine->dac()});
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

}  // namespace player
