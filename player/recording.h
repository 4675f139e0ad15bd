// One run of INTRO.EXE in the harness, laid out on a clock: the start screen, the fade pass by
// pass as the emulated DAC shows it, then the program's output paced by a console clock.
// Both the terminal player and the renderer read a run through this.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/console.h"
#include "emu/machine.h"

namespace player {

// How long the emulated program's own work takes: a period PC, changeable by flags.
struct CpuModel {
  double instructions_per_second;
  double port_access_seconds;  // extra time per I/O port access
};

// A 386SX-class PC of the early 1990s: about 2.5 million 8086 instructions a second, and
// about a microsecond for each access to a port on the ISA bus.
inline constexpr CpuModel kDefaultCpu{2'500'000.0, 1.0e-6};

// The console's speed when no flag sets it: ANSI.SYS drew about 590 characters a second on
// a 4.77 MHz PC; its work is all processor time, so a PC about five times faster draws
// about five times as many.
inline constexpr double kDefaultBytesPerSecond = 5 * 590.0;

struct ClockOptions {
  CpuModel cpu = kDefaultCpu;
  double bytes_per_second = kDefaultBytesPerSecond;  // the console's speed: from --baud, --cps, or the default
  std::string command_line = "C:\\>INTRO";  // shown on the start screen
};

struct DacSnapshot {
  double time;  // seconds from the start
  emu::Dac dac;
};

struct Recording {
  console::Screen start_screen;        // the DOS prompt the fade darkens
  console::Position start_cursor;
  std::vector<DacSnapshot> palette;    // the DAC at each change that matters (each fade pass, mode set);
                                       // the first is at time 0, times never decrease
  double stream_start = 0;             // seconds: when the program's output begins
  std::vector<std::uint8_t> output;    // every byte the program wrote
  double bytes_per_second = 0;
  int exit_code = 0;
  double duration() const { return stream_start + static_cast<double>(output.size()) / bytes_per_second; }
};

// Runs the executable in the harness and records it. Throws emu::LoadError, or
// std::runtime_error when the harness stops the program.
Recording record(std::span<const std::uint8_t> exe, const std::string& name, const ClockOptions& options);

// How many output bytes the console has taken in by `seconds` (byte i is done at
// stream_start + (i + 1) / bytes_per_second); all of them from duration() on.
std::size_t bytes_due(const Recording& recording, double seconds);

// What is on the screen at one moment.
struct Moment {
  console::Console console;  // lenient profile: hostile output is shown, never executed
  emu::Dac dac;              // the palette in force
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

// The cells on view: the start screen before the stream starts, the console's screen after.
const console::Screen& visible_screen(const Playback& playback);
// Where the cursor stands on the cells on view.
console::Position visible_cursor(const Playback& playback);

}  // namespace player
