// ansintro check: replays a screen stream (raw, or the one inside INTRO.EXE) through the strict
// console model and reports every rule it breaks, then the stream's figures. An ANSI art file
// is said to be art and judged as `build` would take it, as the logo and as the board.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "art/load.h"
#include "art/sauce.h"
#include "cli/commands.h"
#include "console/check.h"
#include "emu/mz.h"
#include "io/ascii_case.h"
#include "io/error.h"
#include "io/number_text.h"
#include "io/printable.h"
#include "io/read_file.h"
#include "stream/executable.h"
#include "stream/picture_rules.h"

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

// The names art files go by; a file with a SAUCE record is art whatever its name.
bool is_art(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::string name = io::ascii_lower(path);
  for (const char* ext : {".ans", ".asc", ".ice", ".diz"}) {
    const std::string_view e(ext);
    if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return true;
  }
  try {
    return art::split_sauce(bytes, path).sauce.has_value();
  } catch (const io::Error&) {
    return true;  // a record cut short: art, which the load says is broken
  }
}

void print_problems(std::ostream& out, std::span<const io::Problem> problems, std::size_t shown) {
  for (const std::string& line : io::problem_lines(problems, shown)) out << io::printable(line) << '\n';
}

// Art, judged as the logo and as the board the way `build` loads and judges a picture: the
// SAUCE record is metadata, never part of what is drawn. Exit 0 when it can be either.
int check_art(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::string shown = io::printable(path);
  art::Picture picture;
  try {
    picture = art::load_picture(bytes, path);
  } catch (const io::Error& e) {
    std::cout << shown << ": ANSI art that ansintro build cannot take as it is:\n";
    print_problems(std::cout, e.problems(), io::kMaxProblemsShownPerFile);
    return kExitRuleBroken;
  }
  std::cout << shown << ": ANSI art of " << picture.cells.size() << (picture.cells.size() == 1 ? " picture cell" : " picture cells")
            << (picture.sauce ? " (its SAUCE record is metadata, never drawn)" : "")
            << ", judged as ansintro build takes a picture\n";
  bool fits = false;
  for (const stream::Scene scene : {stream::Scene::logo, stream::Scene::board}) {
    const std::vector<io::Problem> problems = stream::picture_problems(picture, scene);
    const std::string role(stream::picture_role(scene));
    const char* flag = scene == stream::Scene::logo ? "--logo" : "--board";
    if (problems.empty()) {
      fits = true;
      std::cout << shown << ": as " << role << ": keeps every rule (ansintro build " << flag << " " << shown << ")\n";
      continue;
    }
    std::cout << shown << ": as " << role << ": " << problems.size() << (problems.size() == 1 ? " problem" : " problems")
              << '\n';
    print_problems(std::cout, problems, io::kMaxProblemsShownPerFile);
  }
  std::cout << shown << ": ansintro play " << shown << " shows it as it is\n";
  return fits ? kExitOk : kExitRuleBroken;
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
      std::cout << shown << ": an MZ executable, but not one that holds a stream: " << e.rule() << '\n';
      return kExitRuleBroken;
    }
    what = "stream inside the executable";
  } else if (const std::string kind = art::non_art_kind(bytes); !kind.empty()) {
    std::cout << shown << ": " << kind << ", not a screen stream or ANSI art\n";
    return kExitRuleBroken;
  } else if (is_art(path, bytes)) {
    return check_art(path, bytes);
  }
  const console::CheckReport report = console::check_stream(bytes, kShownViolations);
  std::vector<io::Problem> problems;
  for (const console::Violation& v : report.violations)
    problems.push_back({{path, 0, 0, 0, static_cast<long long>(v.offset)}, v.rule});
  print_problems(std::cout, problems, kShownViolations);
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
      "check", "Replay a screen stream (or INTRO.EXE's) through the strict console model, or judge "
               "an ANSI art file as build would take it");
  cmd->add_option("FILE", *path,
                  "A raw stream, an INTRO.EXE made by ansintro build (default: the INTRO.EXE "
                  "beside ansintro), or an ANSI art file (.ANS, .ASC, .ICE, .DIZ, or any with a "
                  "SAUCE record)");
  cmd->footer(
      "Prints each broken rule with its byte offset (the first 100, then a count), then the "
      "stream's figures. An art file is judged as the logo and as the board, each problem on "
      "its own line (the first 20, then a count).\nExit codes: 0 every rule kept (art: it can "
      "be the logo or the board); 1 a rule is broken; 2 the file cannot be read.");
  cmd->callback([path, &exit_code] { exit_code = run_check(path->empty() ? default_exe_path() : *path); });
}

}  // namespace cli
