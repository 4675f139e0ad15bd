#include "timeline/record.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "emu/machine.h"
#include "io/error.h"
#include "io/number_text.h"

namespace timeline {
namespace {

// A program that changes the DAC in some other order than the fade's still gets a snapshot
// at least this often while it keeps changing it. A fade pass takes a few milliseconds on the
// default PC, so each pass stays one snapshot; on a CPU model slow enough for a pass to take
// longer, the half-darkened palette of the moment is shown, as that PC would show it.
constexpr double kMaxSnapshotGap = 1.0 / 30.0;

bool same_colours(const pc::Dac& a, const pc::Dac& b) {
  return a.eight_bit == b.eight_bit && a.entries == b.entries;
}

}  // namespace

Recording record(std::span<const std::uint8_t> exe, const std::string& name, const ClockOptions& options,
                 const StartScreen& start) {
  // A fault of the caller's: the command line refuses such a speed as it is read.
  if (!(options.cpu.instructions_per_second > 0)) {
    throw std::invalid_argument("the CPU speed must be above 0 instructions a second");
  }
  Recording recording;
  recording.bytes_per_second = options.bytes_per_second;
  recording.start_screen = start.screen;
  recording.start_cursor = start.cursor;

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
      if (palette.size() == kMaxPaletteSnapshots) {
        machine->stop("palette limit: the program changed the palette more than " +
                      io::grouped(kMaxPaletteSnapshots) + " times, far more than a fade does");
        return;
      }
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
  m.load(exe, name);  // the DAC is the mode 3 default from here
  snapshot(0.0);

  const emu::State state = m.run();
  if (state == emu::State::stopped) throw io::file_problem(name, m.stop_message());
  recording.exit_code = m.exit_code();
  const double end = now();
  if (!output_started) recording.stream_start = end;
  snapshot(std::max(end, recording.palette.back().time));
  return recording;
}

}  // namespace timeline
