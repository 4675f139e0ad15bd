// ansintro play: runs INTRO.EXE in the harness and shows the run on this terminal in real time.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include <unistd.h>

#include "cli/clock_options.h"
#include "cli/commands.h"
#include "emu/machine.h"
#include "player/play.h"
#include "player/terminal.h"
#include "timeline/record.h"

namespace cli {

void add_play_command(CLI::App& app, int& exit_code) {
  struct Options {
    std::string exe = default_exe_path();
    ClockFlags clock;
    std::string colors;
    double fps = 60;
    std::optional<double> stop_at;
  };
  auto options = std::make_shared<Options>();
  auto* cmd = app.add_subcommand("play", "Play the intro on this terminal in real time, fade included");
  cmd->add_option("EXE", options->exe, "The executable to play (default: the INTRO.EXE beside ansintro)");
  add_clock_flags(*cmd, options->clock);
  cmd->add_option("--colors", options->colors,
                  "truecolor, 256 or 16 (default: from COLORTERM and TERM)");
  cmd->add_option("--fps", options->fps, "Screen refreshes a second")->check(number_in(1, 1000))->capture_default_str();
  cmd->add_option("--stop-at", options->stop_at, "Stop at this many seconds into the run and leave the screen as it is")
      ->check(number_in(0, kMaxNumber));
  cmd->footer(
      "Default console speed: 2950 characters a second, an ANSI driver on a 386SX-class PC (ANSI.SYS drew\n"
      "about 590 a second on a 4.77 MHz PC). Keys: q stops, Ctrl-Z suspends (fg resumes).\n"
      "Exit codes: 0 played; 2 the file cannot be run, or the output is not a terminal of at least 80x25;\n"
      "Ctrl-C, SIGTERM or SIGHUP: the terminal is restored, then the player ends by that signal (a shell\n"
      "shows 128+N).\n");
  cmd->callback([options, &exit_code] {
    std::string problem;
    const std::optional<timeline::ClockOptions> clock = clock_of(options->clock, problem);
    if (!clock) {
      std::cerr << "ansintro play: " << problem << '\n';
      exit_code = kExitCannotRun;
      return;
    }

    player::PlayOptions play;
    play.frames_per_second = options->fps;
    play.stop_at = options->stop_at;
    if (options->colors.empty()) {
      play.colors = player::color_mode_from_environment(std::getenv("COLORTERM"), std::getenv("TERM"));
    } else if (auto mode = player::parse_color_mode(options->colors)) {
      play.colors = *mode;
    } else {
      std::cerr << "ansintro play: --colors " << options->colors << " is not one of truecolor, 256, 16\n";
      exit_code = kExitCannotRun;
      return;
    }

    if (problem = player::terminal_problem(STDOUT_FILENO); !problem.empty()) {
      std::cerr << "ansintro play: " << problem << '\n';
      exit_code = kExitCannotRun;
      return;
    }

    timeline::Recording recording;
    try {
      const std::vector<std::uint8_t> exe = emu::read_file(options->exe);
      recording = timeline::record(exe, options->exe, *clock, timeline::dos_prompt(timeline::command_line_of(options->exe)));
    } catch (const std::exception& e) {
      std::cerr << "ansintro play: " << e.what() << '\n';
      exit_code = kExitCannotRun;
      return;
    }

    const player::PlayResult result = player::play_on_terminal(recording, play, STDIN_FILENO, STDOUT_FILENO);
    if (result.end == player::PlayEnd::signalled) {
      // The terminal is back in order; now end as the signal would have, so that a calling
      // script sees that it was interrupted.
      std::signal(result.signal, SIG_DFL);
      std::raise(result.signal);
      exit_code = 128 + result.signal;
      return;
    }
    exit_code = kExitOk;
  });
}

}  // namespace cli
