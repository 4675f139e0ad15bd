#include "cli/clock_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "io/error.h"

namespace cli {
namespace {

// "300, 1200, ..., 57600 or 115200": the menu as the help and the refusal both say it.
std::string baud_menu() {
  std::string text;
  for (std::size_t i = 0; i < kBaudRates.size(); ++i) {
    if (i > 0) text += i + 1 == kBaudRates.size() ? " or " : ", ";
    text += std::to_string(kBaudRates[i]);
  }
  return text;
}

// Checks --baud while the command line is parsed. The refusal is thrown as an io::Error,
// not returned as CLI11's message, so that it reads as our own: "--baud 4800 is not ...".
CLI::Validator on_baud_menu() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        int rate = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rate);
        const bool parsed = error == std::errc() && end == text.data() + text.size();
        if (parsed && std::find(kBaudRates.begin(), kBaudRates.end(), rate) != kBaudRates.end()) return {};
        throw io::Error(io::kExitCannotRun, {},
                        "--baud " + text + " is not a serial line speed; use " + baud_menu() +
                            ", or --cps for any other speed");
      },
      "");
}

// 86400 -> "86400", 0.1 -> "0.1": the shortest text that reads back as the same number.
std::string bound_text(double bound) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, bound).ptr;
  return std::string(text, end);
}

}  // namespace

CLI::Validator number_in(double low, double high, bool above_low) {
  std::string rule;
  if (high < kMaxNumber) {
    rule = (above_low ? "above " : "from ") + bound_text(low) + (above_low ? " up to " : " to ") + bound_text(high);
  } else {
    rule = (above_low ? "above " : "of at least ") + bound_text(low);
  }
  return CLI::Validator(
      [low, high, above_low, rule](std::string& text) -> std::string {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        const bool parsed = error == std::errc() && end == text.data() + text.size();
        if (parsed && std::isfinite(value) && (above_low ? value > low : value >= low) && value <= high) return {};
        return text + " is not a number " + rule;
      },
      high < kMaxNumber ? bound_text(low) + ".." + bound_text(high) : (above_low ? ">" : ">=") + bound_text(low));
}

void add_clock_flags(CLI::App& command, ClockFlags& flags) {
  auto* baud = command.add_option("--baud", flags.baud,
                                  "Console speed as a serial line: " + baud_menu() + " bits a second, 10 bits a byte")
                   ->check(on_baud_menu());
  command.add_option("--cps", flags.cps, "Console speed in characters (bytes) a second")
      ->check(number_in(0, kMaxNumber, true))
      ->excludes(baud);
  command.add_option("--ips", flags.ips, "CPU model: 8086 instructions a second (sets the fade's length)")
      ->check(number_in(0, kMaxNumber, true))
      ->capture_default_str();
  command.add_option("--port-us", flags.port_us, "CPU model: microseconds per I/O port access")
      ->check(number_in(0, kMaxNumber))
      ->capture_default_str();
}

timeline::ClockOptions clock_of(const ClockFlags& flags) {
  timeline::ClockOptions clock;
  clock.cpu = {flags.ips, flags.port_us * 1e-6};
  if (flags.baud) {
    clock.bytes_per_second = *flags.baud / kBitsPerByte;
  } else if (flags.cps) {
    clock.bytes_per_second = *flags.cps;
  }
  return clock;
}

}  // namespace cli
