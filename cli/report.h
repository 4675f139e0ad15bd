// What ansintro says on standard error, all under one prefix: "ansintro COMMAND: text". An
// error's text is io::describe's "file: row R, column C: rule"; this is the only place that
// puts the prefix before it.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// "ansintro COMMAND: text"; "ansintro: text" when no subcommand is known. Control bytes in
// the text are shown escaped (io::printable), so a file name cannot reach the terminal raw.
std::string prefixed(std::string_view command, std::string_view text);

// Writes prefixed(command, text) and a newline to standard error.
void say(std::string_view command, std::string_view text);

// For a catch (...) block: says what the exception in flight means and returns its exit code.
// io::Error gives its own; running out of memory, anywhere, is said as such and gives 2, as
// do a std::logic_error (said as a fault of ansintro's own) and any other exception.
int report_exception(std::string_view command);

}  // namespace cli
