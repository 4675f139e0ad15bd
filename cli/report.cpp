#include "cli/report.h"

#include <exception>
#include <iostream>
#include <new>

#include "io/error.h"
#include "io/printable.h"

namespace cli {

std::string prefixed(std::string_view command, std::string_view text) {
  std::string line = "ansintro";
  if (!command.empty()) line.append(" ").append(command);
  // The text may hold file names from the command line: their control bytes are shown escaped.
  return line.append(": ").append(io::printable(text));
}

void say(std::string_view command, std::string_view text) { std::cerr << prefixed(command, text) << '\n'; }

int report_exception(std::string_view command) {
  try {
    throw;
  } catch (const io::Error& e) {
    for (const std::string& line : e.lines()) say(command, line);  // one problem a line
    return e.exit_code();
  } catch (const std::bad_alloc&) {
    say(command, "out of memory");
    return io::kExitCannotRun;
  } catch (const std::logic_error& e) {
    // A broken contract inside ansintro (io/error.h): no input causes one, so say it is ours.
    say(command, std::string("internal error (a fault in ansintro, not in the input): ") + e.what());
    return io::kExitCannotRun;
  } catch (const std::exception& e) {
    say(command, e.what());
    return io::kExitCannotRun;
  }
}

}  // namespace cli
