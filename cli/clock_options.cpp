/*
 * Turns the clock flags into a timeline clock in two steps: the flags are registered with rules
 * that refuse bad text during parsing, and after parsing the stored values are converted to the
 * clock's units. The conversion checks nothing itself, so it relies on those rules having run.
 */
#include "cli/clock_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

namespace cli {
namespace {

// "300, 1200, ..., 57600 or 115200": the menu as the help and the refusal both say it.
std::string baud_menu() {
  std::string text;
  for (std::size_t i = 0; i < kBaudRates.size(); ++i) {
    // The last rate gets " or " in place of a comma: with ten rates, i = 9 puts it before 115200.
    if (i > 0) text += i + 1 == kBaudRates.size() ? " or " : ", ";
    text += std::to_string(kBaudRates[i]);
  }
  return text;
}

// "--baud 4800 is not a serial line speed; ...": a rate on the menu.
ValueRule on_baud_menu() {
  return {[](const std::string& flag, const std::string& text) -> std::string {
            int rate = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rate);
            // The number must take up the whole text: "9600x" stops at the x and is refused.
            const bool parsed = error == std::errc() && end == text.data() + text.size();
            if (parsed && std::find(kBaudRates.begin(), kBaudRates.end(), rate) != kBaudRates.end()) return {};
            return flag + " " + text + " is not a serial line speed; use " + baud_menu() + ", or --cps for any other speed";
          },
          ""};
}

}  // namespace

void add_clock_flags(CLI::App& command, ClockFlags& flags) {
  auto* baud = check_value(command.add_option("--baud", flags.baud, "Console speed as a serial line: " + baud_menu() +
                                                                      " bits a second, " +
                                                                      std::to_string(static_cast<int>(timeline::kBitsPerByte)) +
                                                                      " bits a byte"),
                           on_baud_menu());
  // Both flags set the same speed, so giving the two together is refused; clock_of would otherwise
  // let --baud win silently.
  check_value(command.add_option("--cps", flags.cps, "Console speed in characters (bytes) a second"),
              number_in(0, kMaxNumber, true))
      ->excludes(baud);
  check_value(command.add_option("--ips", flags.ips, "CPU model: 8086 instructions a second (sets the fade's length)"),
              number_in(0, kMaxNumber, true))
      ->capture_default_str();
  check_value(command.add_option("--port-us", flags.port_us, "CPU model: microseconds per I/O port access"),
              number_in(0, kMaxNumber))
      ->capture_default_str();
}

timeline::ClockOptions clock_of(const ClockFlags& flags) {
  timeline::ClockOptions clock;
  // Microseconds become seconds here, undoing the 1e6 in the flag's default.
  clock.cpu = {flags.ips, flags.port_us * 1e-6};
  // With neither flag given, the speed stays as ClockOptions sets it by default.
  if (flags.baud) {
    clock.bytes_per_second = *flags.baud / timeline::kBitsPerByte;
  } else if (flags.cps) {
    clock.bytes_per_second = *flags.cps;
  }
  return clock;
}

}  // namespace cli
