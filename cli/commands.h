// Each subcommand registers itself on the app; its callback sets the process exit code.
#pragma once

#include <CLI/CLI.hpp>

namespace cli {

// Exit codes shared by all subcommands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRuleBroken = 1;  // the input breaks a rule (check, build)
inline constexpr int kExitCannotRun = 2;   // the input cannot be read or run
inline constexpr int kExitStopped = 3;     // the harness stopped the program (run)

// Each add_* registers one subcommand; its handler stores the exit code in `exit_code`.
void add_run_command(CLI::App& app, int& exit_code);
void add_check_command(CLI::App& app, int& exit_code);
void add_build_command(CLI::App& app, int& exit_code);
void add_play_command(CLI::App& app, int& exit_code);
void add_render_command(CLI::App& app, int& exit_code);

// Directory of the running ansintro binary: the default INTRO.EXE sits beside it.
std::string default_exe_path();

}  // namespace cli
