// The clock flags that `play` and `render` share: the console's speed (--baud or --cps) and
// the CPU model that sets the fade's length (--ips, --port-us).
#pragma once

#include <CLI/CLI.hpp>
#include <array>
#include <optional>

#include "cli/flag_values.h"
#include "timeline/recording.h"

namespace cli {

// The speeds of the serial line menu of terminal programs, slowest first; a byte takes
// timeline::kBitsPerByte bits on the line.
inline constexpr std::array<int, 10> kBaudRates = {300, 1200, 2400, 9600, 14400, 19200, 28800, 38400, 57600, 115200};

struct ClockFlags {
  std::optional<int> baud;
  std::optional<double> cps;
  double ips = timeline::kDefaultCpu.instructions_per_second;
  double port_us = timeline::kDefaultCpu.port_access_seconds * 1e6;
};

// Adds --baud, --cps, --ips and --port-us to `command`, storing into `flags`. A --baud that
// is not on the serial line menu is refused while the command line is parsed, as any flag value
// is (cli/flag_values.h).
void add_clock_flags(CLI::App& command, ClockFlags& flags);

// The clock the flags ask for.
timeline::ClockOptions clock_of(const ClockFlags& flags);

}  // namespace cli
