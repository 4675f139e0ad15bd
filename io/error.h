// The one error type of ansintro: a list of problems, each saying what rule is broken, where
// (file, row, columns or byte offset, as far as known) and what to do, and the exit code they
// mean. Every failure that input, a file or the machine can cause is one; libraries throw it,
// through the named constructors below or a type derived from it, and the command reports it
// in one place (cli/report.h), one problem a line, as "ansintro COMMAND: file: row R, columns
// C1-C2: rule; hint". A std::logic_error means a fault in ansintro itself (a caller broke a
// function's contract), which no input can cause; it is reported as such.
#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace io {

// The exit codes of every subcommand (README, "The ansintro command").
inline constexpr int kExitOk = 0;
inline constexpr int kExitRuleBroken = 1;  // the input breaks a rule (check, build)
inline constexpr int kExitCannotRun = 2;   // a file cannot be read, written or run, or the command line is wrong
inline constexpr int kExitStopped = 3;     // the harness stopped the program (run)

// Where a problem is; an empty file, a row or column of 0 and a negative offset mean "not
// known". A last_column past column names a run of cells along the row; an offset is a byte's
// place in a stream, for problems that have no row.
struct Place {
  std::string file;
  int row = 0;
  int column = 0;
  int last_column = 0;
  long long offset = -1;
};

// One problem: where, the rule it breaks, and (when there is one) what to do about it.
struct Problem {
  Place place;
  std::string rule;
  std::string hint;

  // A constructor rather than an aggregate: GCC 12's optimiser takes a braced temporary of
  // this struct for partly uninitialised and warns (a false report that -Werror would stop on).
  Problem() = default;
  Problem(Place where, std::string what, std::string how = {})
      : place(std::move(where)), rule(std::move(what)), hint(std::move(how)) {}
};

// "file: row R, column C: rule", leaving out what the place does not know: "file: row R:
// rule", "file: offset N: rule", "file: rule", or the rule alone; "columns C1-C2" for a run.
std::string describe(const Place& place, std::string_view rule);

// describe() of the problem, with "; hint" after the rule when it has one.
std::string describe(const Problem& problem);

// A list is cut after this many problems of each file, so that the first ones stay on the
// screen.
inline constexpr std::size_t kMaxProblemsShownPerFile = 20;

// The problems as they are said, one a line: for each file in the order it first appears,
// its first `shown_per_file` problems and then "file: ... and N more (M in all)".
std::vector<std::string> problem_lines(std::span<const Problem> problems,
                                       std::size_t shown_per_file = kMaxProblemsShownPerFile);

class Error : public std::runtime_error {
 public:
  Error(int exit_code, Place place, std::string rule, std::string hint = {});
  // Several problems at once (never none); what() holds their problem_lines(), one a line.
  Error(int exit_code, std::vector<Problem> problems);

  int exit_code() const { return exit_code_; }
  // The first problem's place and rule; problems() has them all.
  const Place& place() const { return problems_.front().place; }
  const std::string& rule() const { return problems_.front().rule; }
  const std::vector<Problem>& problems() const { return problems_; }
  // What is said for the error: problem_lines() of its problems.
  std::vector<std::string> lines() const { return problem_lines(problems_); }

  // The same error in `file`, for a problem found before its file was known (the bytes of a
  // stream that turns out not to fit); a problem that names its file keeps it.
  Error in_file(const std::string& file) const;

 private:
  int exit_code_;
  std::vector<Problem> problems_;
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
inline Error broken_rule(Place place, std::string rule, std::string hint = {}) {
  return Error(kExitRuleBroken, std::move(place), std::move(rule), std::move(hint));
}

// Input that breaks several rules at once: exit 1.
inline Error broken_rules(std::vector<Problem> problems) { return Error(kExitRuleBroken, std::move(problems)); }

}  // namespace io
