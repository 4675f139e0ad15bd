// ansintro build: forms the screen stream from two pictures (the built-in ones unless told
// otherwise), or takes a ready stream, and links it into a complete INTRO.EXE.
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "art/load.h"
#include "cli/commands.h"
#include "cli/output_file.h"
#include "console/check.h"
#include "emu/machine.h"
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
  std::string save_stream_path;
  std::string output_path = "INTRO.EXE";
};

// 65535 -> "65,535": messages read the same under every locale.
std::string grouped(std::size_t n) {
  std::string digits = std::to_string(n);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
    digits.insert(static_cast<std::size_t>(i), ",");
  return digits;
}

struct Failure {
  int exit_code;
  std::string message;
};

// A picture from its file, or the built-in one when no file is named.
art::Picture load_picture(const std::string& path, std::span<const std::uint8_t> builtin,
                          const std::string& builtin_name) {
  if (path.empty()) return art::load_picture(builtin, builtin_name);
  std::vector<std::uint8_t> bytes = emu::read_file(path);  // throws LoadError
  return art::load_picture(bytes, path);
}

struct Formed {
  std::vector<std::uint8_t> stream;
  std::vector<std::pair<std::string, std::size_t>> phase_sizes;
};

Formed form_stream(const BuildOptions& o) {
  const art::Picture logo = load_picture(o.logo_path, stream::builtin_logo(), "logo.ans (built in)");
  const art::Picture board =
      load_picture(o.board_path, stream::builtin_board(), "board.ans (built in)");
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
    throw Failure{kExitRuleBroken, "the stream formed from " + logo.name + " and " + board.name +
                                       " breaks a stream rule at offset " +
                                       std::to_string(v.offset) + ": " + v.rule};
  }
  return out;
}

int run_build(const BuildOptions& o) {
  Formed formed;
  try {
    if (!o.stream_path.empty()) {
      formed.stream = emu::read_file(o.stream_path);
    } else {
      formed = form_stream(o);
    }
  } catch (const emu::LoadError& e) {
    std::cerr << "ansintro build: " << e.what() << '\n';
    return kExitCannotRun;
  } catch (const art::ArtError& e) {
    std::cerr << "ansintro build: " << e.what() << '\n';
    return kExitRuleBroken;
  } catch (const Failure& f) {
    std::cerr << "ansintro build: " << f.message << '\n';
    return f.exit_code;
  }

  std::vector<std::uint8_t> exe;
  try {
    exe = stream::link_executable(formed.stream);
  } catch (const stream::ExecutableError& e) {
    std::cerr << "ansintro build: " << (o.stream_path.empty() ? "the formed stream" : o.stream_path)
              << ": " << e.what() << '\n';
    return kExitRuleBroken;
  }

  // Both files are written in full before either takes its name: a build that fails to write
  // one of them leaves neither.
  StagedFile staged_stream, staged_exe;
  if (!o.save_stream_path.empty()) {
    if (auto problem = stage_file(o.save_stream_path, formed.stream, staged_stream); !problem.empty()) {
      std::cerr << "ansintro build: " << o.save_stream_path << ": " << problem << '\n';
      return kExitCannotRun;
    }
  }
  if (auto problem = stage_file(o.output_path, exe, staged_exe); !problem.empty()) {
    if (!o.save_stream_path.empty()) discard_file(staged_stream);
    std::cerr << "ansintro build: " << o.output_path << ": " << problem << '\n';
    return kExitCannotRun;
  }
  if (!o.save_stream_path.empty()) {
    if (auto problem = commit_file(staged_stream); !problem.empty()) {
      discard_file(staged_exe);
      std::cerr << "ansintro build: " << o.save_stream_path << ": " << problem << '\n';
      return kExitCannotRun;
    }
  }
  if (auto problem = commit_file(staged_exe); !problem.empty()) {
    std::cerr << "ansintro build: " << o.output_path << ": " << problem << '\n';
    return kExitCannotRun;
  }

  std::cerr << "ansintro build: " << o.output_path << ": " << grouped(exe.size())
            << " bytes, stream " << grouped(formed.stream.size()) << " of at most "
            << grouped(stream::kMaxStreamBytes) << " bytes\n";
  if (!formed.phase_sizes.empty()) {
    std::cerr << "  phases:";
    for (std::size_t i = 0; i < formed.phase_sizes.size(); ++i)
      std::cerr << (i ? "," : "") << ' ' << formed.phase_sizes[i].first << ' '
                << grouped(formed.phase_sizes[i].second);
    std::cerr << '\n';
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
                               "Scene 1 picture, an 80x25 .ANS file (default: the built-in logo)");
  auto* board = cmd->add_option("--board", options->board_path,
                                "Scene 2 picture, an 80x25 .ANS file (default: the built-in board)");
  auto* seed = cmd->add_option("--seed", options->seed,
                               "Seed of the scene 2 dissolve orders (default " +
                                   std::to_string(stream::kDefaultSeed) + ")");
  cmd->add_option("--stream", options->stream_path,
                  "Build from this ready stream file instead of pictures (no 24h byte, at most "
                  "65,535 bytes)")
      ->excludes(logo)
      ->excludes(board)
      ->excludes(seed);
  cmd->add_option("--save-stream", options->save_stream_path,
                  "Also write the stream on its own to this file");
  cmd->add_option("-o,--output", options->output_path,
                  "The executable to write (default INTRO.EXE)");
  cmd->footer(
      "The same pictures and seed give the same bytes on every machine. A summary goes to "
      "standard error.\nExit codes: 0 built; 1 a picture or the stream breaks a rule (nothing "
      "is written); 2 a file cannot be read or written.");
  cmd->callback([options, &exit_code] { exit_code = run_build(*options); });
}

}  // namespace cli
