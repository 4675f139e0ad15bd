// Each subcommand registers itself on the app: its options, its help, and a callback that
// runs its named run_X function and stores the exit code. A run_X function returns the exit
// code of success or of a finding (check's broken rules, run's program); every failure is
// an io::Error thrown to main, which reports it (cli/report.h).
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "io/error.h"

namespace cli {

using io::kExitCannotRun;
using io::kExitOk;
using io::kExitRuleBroken;
using io::kExitStopped;

void add_run_command(CLI::App& app, int& exit_code);
void add_check_command(CLI::App& app, int& exit_code);
void add_build_command(CLI::App& app, int& exit_code);
void add_play_command(CLI::App& app, int& exit_code);
void add_render_command(CLI::App& app, int& exit_code);
void add_pack_command(CLI::App& app, int& exit_code);

// `ansintro render EXE -o OUTPUT` with render's defaults, for a command that gathers renders;
// with a `gif_hold` above 0 a GIF loops, staying that many seconds on its last screen. Throws
// io::Error as render fails.
void render_file(const std::string& exe, const std::string& output, double gif_hold);

// Directory of the running ansintro binary: the default INTRO.EXE sits beside it.
std::string default_exe_path();

}  // namespace cli
