#include <CLI/CLI.hpp>

#include "cli/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"ansintro: build, check, run, play and render a DOS ANSI intro"};
  app.require_subcommand(1);
  int exit_code = cli::kExitOk;
  // Subcommands are registered here as they are built.
  cli::add_run_command(app, exit_code);
  cli::add_build_command(app, exit_code);
  cli::add_check_command(app, exit_code);
  cli::add_play_command(app, exit_code);
  cli::add_render_command(app, exit_code);
  CLI11_PARSE(app, argc, argv);
  return exit_code;
}
