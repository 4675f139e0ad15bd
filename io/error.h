// The one error type of ansintro: what rule or problem, where (file, row, column, as far as
// known), and the exit code it means. Every failure that input, a file or the machine can cause
// is one; libraries throw it, through the named constructors below or a type derived from it,
// and the command reports it in one place (cli/report.h), as "ansintro COMMAND: file: row R,
// column C: rule". A std::logic_error means a fault in ansintro itself (a caller broke a
// function's contract), which no input can cause; it is reported as such.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace io {

// The exit codes of every subcommand (README, "The ansintro command").
inline constexpr int kExitOk = 0;
inline constexpr int kExitRuleBroken = 1;  // the input breaks a rule (check, build)
inline constexpr int kExitCannotRun = 2;   // a file cannot be read, written or run, or the command line is wrong
inline constexpr int kExitStopped = 3;     // the harness stopped the program (run)

// Where a problem is; an empty file and a row or column of 0 mean "not known".
struct Place {
  std::string file;
  int row = 0;
  int column = 0;
};

// "file: row R, column C: rule", leaving out what the place does not know: "file: row R:
// rule", "file: rule", or the rule alone.
std::string describe(const Place& place, std::string_view rule);

class Error : public std::runtime_error {
 public:
  Error(int exit_code, Place place, std::string rule);

  int exit_code() const { return exit_code_; }
  const Place& place() const { return place_; }
  const std::string& rule() const { return rule_; }

  // The same error in `file`, for a problem found before its file was known (the bytes of a
  // stream that turns out not to fit); an error that names its file keeps it.
  Error in_file(const std::string& file) const;

 private:
  int exit_code_;
  Place place_;
  std::string rule_;
};

// A file that cannot be read, written or run: exit 2. An empty `file` is named by the caller,
// which knows it (Error::in_file): an encoder's failure is its output's.
inline Error file_problem(const std::string& file, std::string problem) {
  return Error(kExitCannotRun, {file}, std::move(problem));
}

// A command that cannot run as asked, with no file to blame: a flag value or subcommand that
// does not exist, a standard output that cannot take what was asked for. Exit 2, as for a file.
inline Error command_problem(std::string problem) { return Error(kExitCannotRun, {}, std::move(problem)); }

// A program the harness stopped (a fault, an unserved interrupt, a runaway): exit 3.
inline Error program_stopped(const std::string& file, std::string reason) {
  return Error(kExitStopped, {file}, std::move(reason));
}

// Input that breaks a rule: exit 1.
inline Error broken_rule(Place place, std::string rule) {
  return Error(kExitRuleBroken, std::move(place), std::move(rule));
}

}  // namespace io
