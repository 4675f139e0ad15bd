// ansintro check: replays a screen stream (raw, or the one inside INTRO.EXE) through the strict
// console model and reports every rule it breaks, then the stream's figures.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "console/check.h"
#include "emu/mz.h"
#include "io/error.h"
#include "io/number_text.h"
#include "io/printable.h"
#include "io/read_file.h"
#include "stream/executable.h"

namespace cli {
namespace {

constexpr std::size_t kShownViolations = 100;

void print_figures(std::ostream& out, const console::StreamFigures& f) {
  const console::TokenCounts& t = f.tokens;
  out << "bytes: " << f.bytes << "\n"
      << "stream lines: " << f.lines << "\n"
      << "longest line: " << f.longest_line << " bytes\n"
      << "character bytes: " << t.characters << "\n"
      << "CR LF: " << t.cr_lf << "\n"
      << "ESC[A: " << t.up_bare << "\n"
      << "ESC[nA: " << t.up << "\n"
      << "ESC[B: " << t.down_bare << "\n"
      << "ESC[nB: " << t.down << "\n"
      << "ESC[C: " << t.right_bare << "\n"
      << "ESC[nC: " << t.right << "\n"
      << "ESC[nD: " << t.left << "\n"
      << "ESC[255D: " << t.to_column_1 << "\n"
      << "ESC[2J: " << t.clear_screen << "\n"
      << "ESC[K: " << t.clear_row_end << "\n"
      << "SGR: " << t.sgr << "\n";
  if (t.other_sequences) out << "other sequences: " << t.other_sequences << "\n";
  if (t.other_bytes) out << "other control bytes: " << t.other_bytes << "\n";
}

int run_check(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) throw io::file_problem(path, "is a folder, not a file");
  std::vector<std::uint8_t> bytes = io::read_file(path);
  const std::string shown = io::printable(path);  // the name as the findings print it
  if (bytes.empty()) {
    std::cout << shown << ": the file is empty, so it holds no stream\n";
    return kExitRuleBroken;
  }
  std::string what = "stream";
  if (emu::is_mz_executable(bytes)) {
    try {
      bytes = stream::stream_of_executable(bytes);
    } catch (const stream::ExecutableError& e) {
      // A finding of the check, said with the others on standard output.
      std::cout << shown << ": an MZ executable, but not one that holds a stream: " << e.what() << '\n';
      return kExitRuleBroken;
    }
    what = "stream inside the executable";
  }
  const console::CheckReport report = console::check_stream(bytes, kShownViolations);
  for (const console::Violation& v : report.violations) {
    std::cout << shown << ": offset " << v.offset << ": " << v.rule << '\n';
  }
  if (report.violation_count > report.violations.size()) {
    std::cout << shown << ": " << io::and_more(report.violations.size(), report.violation_count) << '\n';
  }
  if (report.clean()) {
    std::cout << shown << ": the " << what << " keeps every rule\n";
  } else {
    std::cout << shown << ": the " << what << " breaks " << report.violation_count
              << (report.violation_count == 1 ? " rule\n" : " rules\n");
  }
  print_figures(std::cout, report.figures);
  return report.clean() ? kExitOk : kExitRuleBroken;
}

}  // namespace

void add_check_command(CLI::App& app, int& exit_code) {
  auto path = std::make_shared<std::string>();
  auto* cmd = app.add_subcommand(
      "check", "Replay a screen stream (or INTRO.EXE's) through the strict console model");
  cmd->add_option("FILE", *path,
                  "A raw stream, or an INTRO.EXE made by ansintro build (default: the INTRO.EXE "
                  "beside ansintro)");
  cmd->footer(
      "Prints each broken rule with its byte offset (the first 100, then a count), then the "
      "stream's figures.\nExit codes: 0 every rule kept; 1 a rule is broken; 2 the file cannot "
      "be read.");
  cmd->callback([path, &exit_code] { exit_code = run_check(path->empty() ? default_exe_path() : *path); });
}

}  // namespace cli
