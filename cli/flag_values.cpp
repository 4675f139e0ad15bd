/*
 * Builds rules for flag values and hooks them into CLI11's parsing. A rule is a function from flag
 * name and typed text to a complaint, empty when the value is good; the hook throws a complaint as
 * an error, so the parse stops there.
 */
#include "cli/flag_values.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "io/error.h"

namespace cli {
namespace {

// 86400 -> "86400", 0.1 -> "0.1": the shortest text that reads back as the same number.
std::string bound_text(double bound) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, bound).ptr;
  return std::string(text, end);
}

}  // namespace

CLI::Option* check_value(CLI::Option* option, ValueRule rule) {
  // Thrown, not returned as CLI11's message, so that it is said as every other failure is.
  return option->check(CLI::Validator(
      [flag = option->get_name(), problem = std::move(rule.problem)](std::string& value) -> std::string {
        std::string wrong = problem(flag, value);
        if (!wrong.empty()) throw io::command_problem(std::move(wrong));
        return {};
      },
      rule.shown));
}

ValueRule number_in(double low, double high, bool above_low) {
  std::string rule;
  // A high of kMaxNumber means no upper limit, so the text leaves it out: number_in(0, kMaxNumber,
  // true) reads "above 0" in the refusal and ">0" in the help.
  if (high < kMaxNumber) {
    rule = (above_low ? "above " : "from ") + bound_text(low) + (above_low ? " up to " : " to ") + bound_text(high);
  } else {
    rule = (above_low ? "above " : "of at least ") + bound_text(low);
  }
  return {[low, high, above_low, rule](const std::string& flag, const std::string& text) -> std::string {
            double value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            const bool parsed = error == std::errc() && end == text.data() + text.size();
            // from_chars accepts "nan" and "inf", so a clean parse is not enough; isfinite refuses
            // them.
            if (parsed && std::isfinite(value) && (above_low ? value > low : value >= low) && value <= high) return {};
            return flag + ": " + text + " is not a number " + rule;
          },
          high < kMaxNumber ? bound_text(low) + ".." + bound_text(high) : (above_low ? ">" : ">=") + bound_text(low)};
}

}  // namespace cli
