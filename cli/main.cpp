#include <CLI/CLI.hpp>

#include <string>
#include <string_view>

#include "cli/commands.h"
#include "cli/report.h"
#include "cli/standard_output.h"
#include "cli/version.h"
#include "io/error.h"

namespace {

// The subcommand being parsed or run, for the prefix of what is said; empty before one is known.
std::string current_command(const CLI::App& app) {
  const auto commands = app.get_subcommands();
  return commands.empty() ? std::string() : commands.back()->get_name();
}

// A first word that is no option and no subcommand is named as such; CLI11 would only say
// that a subcommand is required.
void refuse_unknown_subcommand(const CLI::App& app, int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') return;
  const std::string word = argv[1];
  std::string names;
  for (const CLI::App* command : app.get_subcommands({})) {
    if (command->check_name(word)) return;
    names += (names.empty() ? "" : ", ") + command->get_name();
  }
  throw io::command_problem(word + " is not a subcommand; the subcommands are " + names +
                            " (ansintro --help says what each does)");
}

int run_command(int argc, char** argv) {
  // Named here, not from argv[0], so that help reads the same however ansintro was started.
  CLI::App app{"ansintro: build, check, run, play and render a DOS ANSI intro", "ansintro"};
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("ansintro ") + ANSINTRO_VERSION);
  int exit_code = cli::kExitOk;
  cli::add_run_command(app, exit_code);
  cli::add_build_command(app, exit_code);
  cli::add_check_command(app, exit_code);
  cli::add_play_command(app, exit_code);
  cli::add_render_command(app, exit_code);
  cli::add_pack_command(app, exit_code);
  try {
    refuse_unknown_subcommand(app, argc, argv);
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version are successes; any other bad command line is input we cannot
    // run, with CLI11's message naming the option and the rule.
    const int printed = app.exit(e);
    exit_code = printed == static_cast<int>(CLI::ExitCodes::Success) ? cli::kExitOk : cli::kExitCannotRun;
  } catch (...) {
    // The subcommands' callbacks run inside parse(): every failure of every subcommand,
    // and of the checks our own validators make, is said here.
    exit_code = cli::report_exception(current_command(app));
  }
  // What a command wrote to standard output and lost on the way is a failure, whatever the
  // command itself returned.
  try {
    cli::finish_standard_output();
  } catch (...) {
    return cli::report_exception(current_command(app));
  }
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  cli::hold_standard_descriptors();
  try {
    return run_command(argc, argv);
  } catch (...) {
    return cli::report_exception("");  // out of memory while the command line was being set up
  }
}
