// ansintro build: makes INTRO.EXE from a stream file.
#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/output_file.h"
#include "emu/machine.h"
#include "stream/executable.h"

namespace cli {

void add_build_command(CLI::App& app, int& exit_code) {
  struct Options {
    std::string stream_path;
    std::string output_path;
  };
  auto options = std::make_shared<Options>();
  auto* cmd = app.add_subcommand("build", "Make INTRO.EXE: the program with a screen stream");
  cmd->add_option("--stream", options->stream_path,
                  "File whose bytes become the screen stream (no 24h byte, at most 65,535 bytes)")
      ->required();
  cmd->add_option("-o,--output", options->output_path, "The executable to write")->required();
  cmd->footer(
      "Exit codes: 0 built; 1 the stream breaks a rule (nothing is written); 2 a file cannot be "
      "read or written.");
  cmd->callback([options, &exit_code] {
    std::vector<std::uint8_t> stream;
    try {
      stream = emu::read_file(options->stream_path);
    } catch (const emu::LoadError& e) {
      std::cerr << "ansintro build: " << e.what() << '\n';
      exit_code = kExitCannotRun;
      return;
    }
    std::vector<std::uint8_t> exe;
    try {
      exe = stream::link_executable(stream);
    } catch (const stream::ExecutableError& e) {
      std::cerr << "ansintro build: " << options->stream_path << ": " << e.what() << '\n';
      exit_code = kExitRuleBroken;
      return;
    }
    if (auto problem = write_file_atomically(options->output_path, exe); !problem.empty()) {
      std::cerr << "ansintro build: " << options->output_path << ": " << problem << '\n';
      exit_code = kExitCannotRun;
      return;
    }
    exit_code = kExitOk;
  });
}

}  // namespace cli
