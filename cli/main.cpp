#include <CLI/CLI.hpp>

#include "cli/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"ansintro: build, check, run, play and render a DOS ANSI intro"};
  app.require_subcommand(1);
  int exit_code = cli::kExitOk;
  cli::add_run_command(app, exit_code);
  cli::add_build_command(app, exit_code);
  cli::add_check_command(app, exit_code);
  cli::add_play_command(app, exit_code);
  cli::add_render_command(app, exit_code);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version are successes; any other bad command line is input we cannot run,
    // with CLI11's message naming the option and the rule.
    const int printed = app.exit(e);
    return printed == static_cast<int>(CLI::ExitCodes::Success) ? cli::kExitOk : cli::kExitCannotRun;
  }
  return exit_code;
}
