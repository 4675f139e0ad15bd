// The clock flags that `play` and `render` share: the console's speed (--baud or --cps) and
// the CPU model that sets the fade's length (--ips, --port-us).
#pragma once

#include <CLI/CLI.hpp>
#include <array>
#include <limits>
#include <optional>

#include "timeline/recording.h"

namespace cli {

// The speeds of the serial line menu of terminal programs, slowest first; a byte takes 10
// bits on the line (start bit, 8 data bits, stop bit).
inline constexpr std::array<int, 10> kBaudRates = {300, 1200, 2400, 9600, 14400, 19200, 28800, 38400, 57600, 115200};
inline constexpr double kBitsPerByte = 10;

struct ClockFlags {
  std::optional<int> baud;
  std::optional<double> cps;
  double ips = timeline::kDefaultCpu.instructions_per_second;
  double port_us = timeline::kDefaultCpu.port_access_seconds * 1e6;
};

// A number from `low` to `high` (above `low` when `above_low`), said plainly when it is not.
// CLI11's own range checks let NaN through, and a NaN or infinite speed or time would never
// let a run end.
inline constexpr double kMaxNumber = std::numeric_limits<double>::max();
CLI::Validator number_in(double low, double high, bool above_low = false);

// Adds --baud, --cps, --ips and --port-us to `command`, storing into `flags`. A --baud that
// is not on the serial line menu is refused while the command line is parsed, with an
// io::Error (exit 2).
void add_clock_flags(CLI::App& command, ClockFlags& flags);

// The clock the flags ask for.
timeline::ClockOptions clock_of(const ClockFlags& flags);

}  // namespace cli
