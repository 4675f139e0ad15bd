// One run of a program laid out on a clock: the start screen, the fade pass by pass as the
// emulated DAC shows it, then the program's output paced by a console clock. The terminal
// player, the renderer and the web page all read a run through this; timeline/record.h makes
// one by running the program in the harness.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/console.h"
#include "pc/dac.h"

namespace timeline {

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
inline constexpr int kAnsiSysBytesPerSecond = 590;
inline constexpr int kDefaultSpeedUp = 5;
inline constexpr double kDefaultBytesPerSecond = kDefaultSpeedUp * kAnsiSysBytesPerSecond;

// A byte takes 10 bits on a serial line (start bit, 8 data bits, stop bit): what a --baud
// speed divides by.
inline constexpr double kBitsPerByte = 10;

// The console's speed in bytes a second. It is finite and above 0 whatever made it, so every
// run has an end: building one from 0, a negative number, NaN or infinity throws
// std::invalid_argument, a fault of the caller's (a user's flag is checked as it is read). It
// reads as a plain number.
class BytesPerSecond {
 public:
  constexpr BytesPerSecond() = default;
  BytesPerSecond(double bytes_per_second);  // implicit: `clock.bytes_per_second = 9600 / 10.0`
  constexpr operator double() const { return value_; }

 private:
  double value_ = kDefaultBytesPerSecond;
};

struct ClockOptions {
  CpuModel cpu = kDefaultCpu;
  BytesPerSecond bytes_per_second;  // the console's speed: from --baud, --cps, or the default
};

// How many palette snapshots a recording may hold (each about 780 bytes) before the run is
// stopped: the intro's fade takes 65 (the start, the 63 passes that change a colour, the mode
// set), and a program that rewrote the DAC without end would otherwise fill memory.
inline constexpr std::size_t kMaxPaletteSnapshots = 65'536;

struct DacSnapshot {
  double time;  // seconds from the start
  pc::Dac dac;
};

struct Recording {
  console::Screen start_screen;        // the DOS prompt the fade darkens
  console::Position start_cursor;
  std::vector<DacSnapshot> palette;    // the DAC at each change that matters (each fade pass, mode set);
                                       // the first is at time 0, times never decrease
  double stream_start = 0;             // seconds: when the program's output begins
  std::vector<std::uint8_t> output;    // every byte the program wrote
  BytesPerSecond bytes_per_second;
  // How the console reads the output: lenient for a program's, art for an art file shown as
  // it arrives (bare LF, control-range glyphs, the sequences art editors write).
  console::Profile profile = console::Profile::lenient;
  // Attribute bit 7 is a bright background (iCE colour), not blink: an art file's SAUCE asks
  // for it, or --ice does.
  bool ice_colours = false;
  int exit_code = 0;
  double duration() const { return stream_start + static_cast<double>(output.size()) / bytes_per_second; }
};

}  // namespace timeline
