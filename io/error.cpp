/*
 * Turns lists of problems into the text of an error. Each problem becomes one line, its place
 * first, then the rule and the hint; the lines are grouped by file and cut to a limit per file. An
 * Error forms its what() text from those lines once, when it is constructed, and keeps the full
 * list beside it. Changing a problem's place therefore means building a new Error, as in_file
 * does.
 */
#include "io/error.h"

#include <map>

#include "io/number_text.h"

namespace io {
namespace {

std::string joined_lines(std::span<const Problem> problems) {
  std::string text;
  for (const std::string& line : problem_lines(problems)) text += (text.empty() ? "" : "\n") + line;
  return text;
}

// Rejects an empty list before the Error exists, because place() and rule() read the first problem
// without a check.
std::vector<Problem> checked(std::vector<Problem> problems) {
  if (problems.empty()) throw std::logic_error("an io::Error needs at least one problem");
  return problems;
}

}  // namespace

// A known row wins over an offset, and a column without a row is left out. Row 3, column 5,
// last_column 9 gives "row 3, columns 5-9: "; a last_column of 5 or less gives "column 5".
std::string describe(const Place& place, std::string_view rule) {
  std::string text;
  if (!place.file.empty()) text = place.file + ": ";
  if (place.row > 0) {
    text += "row " + std::to_string(place.row);
    if (place.column > 0 && place.last_column > place.column) {
      text += ", columns " + std::to_string(place.column) + "-" + std::to_string(place.last_column);
    } else if (place.column > 0) {
      text += ", column " + std::to_string(place.column);
    }
    text += ": ";
  } else if (place.offset >= 0) {
    text += "offset " + std::to_string(place.offset) + ": ";
  }
  text += rule;
  return text;
}

std::string describe(const Problem& problem) {
  std::string text = describe(problem.place, problem.rule);
  if (!problem.hint.empty()) text += "; " + problem.hint;
  return text;
}

std::vector<std::string> problem_lines(std::span<const Problem> problems, std::size_t shown_per_file) {
  std::vector<std::string> files;  // in the order each first appears
  // The map sorts by file name, so the separate list of files is what keeps the order of
  // appearance. The pointers refer to the caller's problems and are used only within this call.
  std::map<std::string, std::vector<const Problem*>> by_file;
  for (const Problem& p : problems) {
    auto& list = by_file[p.place.file];
    if (list.empty()) files.push_back(p.place.file);
    list.push_back(&p);
  }
  std::vector<std::string> lines;
  for (const std::string& file : files) {
    const auto& list = by_file[file];
    for (std::size_t i = 0; i < list.size() && i < shown_per_file; ++i) lines.push_back(describe(*list[i]));
    // With 25 problems in a file and a limit of 20, the extra line reads "... and 5 more (25 in
    // all)" after the file's name.
    if (list.size() > shown_per_file) lines.push_back(describe(Place{file}, and_more(shown_per_file, list.size())));
  }
  return lines;
}

Error::Error(int exit_code, Place place, std::string rule, std::string hint)
    : Error(exit_code, std::vector<Problem>{{std::move(place), std::move(rule), std::move(hint)}}) {}

// The base is initialised before the members, and checked() takes a copy, so `problems` is still
// whole when it is moved into problems_.
Error::Error(int exit_code, std::vector<Problem> problems)
    : std::runtime_error(joined_lines(checked(problems))), exit_code_(exit_code), problems_(std::move(problems)) {}

// Works on a copy and leaves this error as it was. The result is a plain Error, even when called
// on a derived type.
Error Error::in_file(const std::string& file) const {
  std::vector<Problem> problems = problems_;
  for (Problem& p : problems)
    if (p.place.file.empty()) p.place.file = file;
  return Error(exit_code_, std::move(problems));
}

}  // namespace io
