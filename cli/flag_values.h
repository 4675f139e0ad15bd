// The one way a flag's value is refused: while the command line is read, as an io::Error
// (exit 2) that the command says under its prefix like any other failure, such as
// "ansintro play: --fps: nan is not a number from 1 to 1000".
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <limits>
#include <string>

namespace cli {

// What is wrong with a flag's value, said in full with the flag's name; empty when the value
// is good. `shown` stands beside the flag in --help ("1..1000"), empty for nothing.
struct ValueRule {
  std::function<std::string(const std::string& flag, const std::string& value)> problem;
  std::string shown;
};

// Refuses every value of `option` that `rule` finds wrong; returns `option` for more settings.
CLI::Option* check_value(CLI::Option* option, ValueRule rule);

// A number from `low` to `high` (above `low` when `above_low`): "--fps: 0 is not a number from
// 1 to 1000". CLI11's own range checks let NaN through, and a NaN or infinite speed or time
// would never let a run end.
inline constexpr double kMaxNumber = std::numeric_limits<double>::max();
ValueRule number_in(double low, double high, bool above_low = false);

}  // namespace cli
