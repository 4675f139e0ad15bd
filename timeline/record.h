// Making a recording: the program run in the 8086 harness, its DAC changes and its output
// laid on the clock. Kept apart from playback so that what only plays a recording (the web
// page) needs nothing of the harness.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "timeline/recording.h"
#include "timeline/start_screen.h"

namespace timeline {

// Runs the executable in the harness and records it, starting from `start`. Throws io::Error
// (exit 2) naming `name` when the file cannot be loaded or the harness stops the program (a
// run that writes more than emu::kMaxOutputBytes or changes the palette more than
// kMaxPaletteSnapshots times is stopped), and
// std::invalid_argument, a fault of the caller's, for a CPU speed that is not above 0.
Recording record(std::span<const std::uint8_t> exe, const std::string& name, const ClockOptions& clock,
                 const StartScreen& start = dos_prompt());

}  // namespace timeline
