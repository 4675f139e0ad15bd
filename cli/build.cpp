// ansintro build: forms the screen stream from two pictures (the built-in ones unless told
// otherwise), or takes a ready stream, and links it into a complete INTRO.EXE.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "art/load.h"
#include "cli/commands.h"
#include "cli/output_file.h"
#include "cli/report.h"
#include "console/check.h"
#include "io/error.h"
#include "io/number_text.h"
#include "io/read_file.h"
#include "pc/text_mode.h"
#include "stream/builtin_pictures.h"
#include "stream/executable.h"
#include "stream/picture_rules.h"
#include "stream/scenes.h"

namespace cli {
namespace {

struct BuildOptions {
  std::string logo_path;
  std::string board_path;
  std::uint32_t seed = stream::kDefaultSeed;
  std::string stream_path;
  std::optional<std::string> save_stream_path;
  std::string output_path = "INTRO.EXE";
  bool strict = false;
};

// A ready stream that breaks a rule is the user's own to build; these many of the rules it
// breaks are said, the rest counted.
constexpr std::size_t kShownStreamRules = 5;

// A picture from its file, or the built-in one when no file is named.
art::Picture load_picture(const std::string& path, std::span<const std::uint8_t> builtin,
                          const std::string& builtin_name) {
  if (path.empty()) return art::load_picture(builtin, builtin_name);
  return art::load_picture_file(path);
}

// Both pictures, loaded and judged before either is refused, so that one run says every
// problem of both files; a file that cannot be read makes the refusal exit 2.
std::pair<art::Picture, art::Picture> load_pictures(const BuildOptions& o) {
  std::vector<io::Problem> problems;
  int exit_code = kExitRuleBroken;
  auto load = [&](const std::string& path, std::span<const std::uint8_t> builtin, const std::string& builtin_name,
                  stream::Scene scene) -> art::Picture {
    try {
      art::Picture picture = load_picture(path, builtin, builtin_name);
      for (io::Problem& p : stream::picture_problems(picture, scene)) problems.push_back(std::move(p));
      return picture;
    } catch (const io::Error& e) {
      problems.insert(problems.end(), e.problems().begin(), e.problems().end());
      if (e.exit_code() != kExitRuleBroken) exit_code = e.exit_code();
      return {};
    }
  };
  art::Picture logo = load(o.logo_path, stream::builtin_logo(), "logo.ans (built in)", stream::Scene::logo);
  art::Picture board = load(o.board_path, stream::builtin_board(), "board.ans (built in)", stream::Scene::board);
  if (!problems.empty()) throw io::Error(exit_code, std::move(problems));
  return {std::move(logo), std::move(board)};
}

struct Formed {
  std::vector<std::uint8_t> stream;
  std::vector<std::pair<std::string, std::size_t>> phase_sizes;
};

Formed form_stream(const BuildOptions& o) {
  const auto [logo, board] = load_pictures(o);
  const std::vector<stream::Phase> phases = stream::scene_phases(logo, board, o.seed);
  const stream::FormedStream formed = stream::encode_phases(phases);

  Formed out;
  out.stream.assign(formed.bytes.begin(), formed.bytes.end());
  std::size_t start = 0;
  for (std::size_t i = 0; i < phases.size(); ++i) {
    out.phase_sizes.emplace_back(phases[i].name, formed.phase_ends[i] - start);
    start = formed.phase_ends[i];
  }
  stream::check_size_budget(out.stream.size(), logo, board);  // throws ArtError
  // Whatever the pictures hold, the stream must replay cleanly on the strict console.
  const console::CheckReport report = console::check_stream(out.stream, 1);
  if (!report.clean()) {
    const console::Violation& v = report.violations.front();
    throw io::broken_rule({}, "the stream formed from " + logo.name + " and " + board.name +
                                  " breaks a stream rule at offset " + std::to_string(v.offset) + ": " + v.rule);
  }
  return out;
}

std::vector<std::uint8_t> link(const Formed& formed, const BuildOptions& o) {
  try {
    return stream::link_executable(formed.stream);
  } catch (const io::Error& e) {
    throw e.in_file(o.stream_path.empty() ? "the formed stream" : o.stream_path);
  }
}

// A ready stream is checked on the strict console as a formed one is: each broken rule is a
// warning (or, with --strict, the reason nothing is built).
void check_ready_stream(const std::vector<std::uint8_t>& stream, const BuildOptions& o) {
  const console::CheckReport report = console::check_stream(stream, kShownStreamRules);
  if (report.clean()) return;
  std::vector<io::Problem> problems;
  for (const console::Violation& v : report.violations)
    problems.push_back({{o.stream_path, 0, 0, 0, static_cast<long long>(v.offset)}, v.rule});
  std::string summary = "the stream breaks " + std::to_string(report.violation_count) +
                        (report.violation_count == 1 ? " rule" : " rules") + " of the strict console";
  if (report.violation_count > report.violations.size()) summary += " (`ansintro check` lists them all)";
  if (o.strict) {
    problems.push_back({{o.stream_path}, summary, "--strict builds only a stream that keeps them"});
    throw io::broken_rules(std::move(problems));
  }
  problems.push_back({{o.stream_path}, summary, "building it as it is (--strict refuses)"});
  for (const std::string& line : io::problem_lines(problems)) say("build", "warning: " + line);
}

int run_build(const BuildOptions& o) {
  Formed formed;
  if (!o.stream_path.empty()) {
    formed.stream = io::read_file(o.stream_path);
  } else {
    formed = form_stream(o);
  }
  const std::vector<std::uint8_t> exe = link(formed, o);
  if (!o.stream_path.empty()) check_ready_stream(formed.stream, o);

  // Every output is placed before any is written, and both are written in full before either
  // takes its name: a build that fails leaves neither (an output not committed is removed).
  std::vector<NamedFile> outputs = {{"-o", o.output_path}};
  if (o.save_stream_path) outputs.push_back({"--save-stream", *o.save_stream_path});
  std::vector<OutputPlan> plans = plan_outputs(
      {{"--logo", o.logo_path}, {"--board", o.board_path}, {"--stream", o.stream_path}}, outputs);
  OutputFile exe_file(std::move(plans[0]));
  exe_file.write(exe);
  std::optional<OutputFile> stream_file;
  if (o.save_stream_path) {
    stream_file.emplace(std::move(plans[1]));
    stream_file->write(formed.stream);
  }
  if (stream_file) stream_file->commit();
  exe_file.commit();

  say("build", o.output_path + ": " + io::grouped(exe.size()) + " bytes, stream " + io::grouped(formed.stream.size()) +
                   " of at most " + io::grouped(stream::kMaxStreamBytes) + " bytes");
  if (!formed.phase_sizes.empty()) {
    std::string phases = "phases:";
    for (std::size_t i = 0; i < formed.phase_sizes.size(); ++i)
      phases += (i ? ", " : " ") + formed.phase_sizes[i].first + ' ' + io::grouped(formed.phase_sizes[i].second);
    say("build", phases);
  }
  return kExitOk;
}

}  // namespace

void add_build_command(CLI::App& app, int& exit_code) {
  auto options = std::make_shared<BuildOptions>();
  auto* cmd = app.add_subcommand(
      "build", "Make INTRO.EXE: form the screen stream from a logo and a board picture and link "
               "it into the DOS program");
  auto* logo = cmd->add_option("--logo", options->logo_path,
                               "Scene 1 picture, an " + pc::screen_size_text() + " .ANS file (default: the built-in logo)");
  auto* board = cmd->add_option("--board", options->board_path,
                                "Scene 2 picture, an " + pc::screen_size_text() + " .ANS file (default: the built-in board)");
  auto* seed = cmd->add_option("--seed", options->seed,
                               "Seed of the scene 2 dissolve orders (default " +
                                   std::to_string(stream::kDefaultSeed) + ")");
  auto* ready_stream = cmd->add_option("--stream", options->stream_path,
                  "Build from this ready stream file instead of pictures (no 24h byte, at most "
                  "65,535 bytes)")
      ->excludes(logo)
      ->excludes(board)
      ->excludes(seed);
  cmd->add_option("--save-stream", options->save_stream_path,
                  "Also write the stream on its own to this file");
  cmd->add_option("-o,--output", options->output_path,
                  "The executable to write (default INTRO.EXE)");
  cmd->add_flag("--strict", options->strict,
                "With --stream: refuse a stream that breaks a rule of the strict console (without "
                "it, the first rules broken are warnings and the stream is built as it is)")
      ->needs(ready_stream);
  cmd->footer(
      "The same pictures and seed give the same bytes on every machine. A summary goes to "
      "standard error.\nExit codes: 0 built; 1 a picture or the stream breaks a rule (nothing "
      "is written; a --stream only the link's own rules, or with --strict any); 2 a file cannot be read or written, or an output is an input or another output.\n" +
      std::string(kOutputFilesHelp));
  cmd->callback([options, &exit_code] { exit_code = run_build(*options); });
}

}  // namespace cli
