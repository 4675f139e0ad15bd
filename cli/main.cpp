#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/report.h"

namespace {

// The subcommand being parsed or run, for the prefix of what is said; empty before one is known.
std::string current_command(const CLI::App& app) {
  const auto commands = app.get_subcommands();
  return commands.empty() ? std::string() : commands.back()->get_name();
}

}  // namespace

int main(int argc, char** argv) {
  try {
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
      // --help and --version are successes; any other bad command line is input we cannot
      // run, with CLI11's message naming the option and the rule.
      const int printed = app.exit(e);
      return printed == static_cast<int>(CLI::ExitCodes::Success) ? cli::kExitOk : cli::kExitCannotRun;
    } catch (...) {
      // The subcommands' callbacks run inside parse(): every failure of every subcommand,
      // and of the checks our own validators make, is said here.
      return cli::report_exception(current_command(app));
    }
    return exit_code;
  } catch (...) {
    return cli::report_exception("");  // out of memory while the command line was being set up
  }
}
