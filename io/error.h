// The one error type of ansintro: what rule or problem, where (file, row, column, as far as
// known), and the exit code it means. Libraries throw it; the command reports it in one place
// (cli/report.h), as "ansintro COMMAND: file: row R, column C: rule".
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

// A file that cannot be read, written or run: exit 2.
inline Error file_problem(const std::string& file, std::string problem) {
  return Error(kExitCannotRun, {file}, std::move(problem));
}

// Input that breaks a rule: exit 1.
inline Error broken_rule(Place place, std::string rule) {
  return Error(kExitRuleBroken, std::move(place), std::move(rule));
}

}  // namespace io
