// ansintro play: runs INTRO.EXE in the harness and shows the run on this terminal in real time.
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "art/sauce.h"
#include "cli/art_look.h"
#include "cli/clock_options.h"
#include "cli/commands.h"
#include "cli/input.h"
#include "cli/report.h"
#include "io/error.h"
#include "io/read_file.h"
#include "pc/text_mode.h"
#include "player/keys.h"
#include "player/play.h"
#include "player/terminal.h"
#include "timeline/art_run.h"

namespace cli {
namespace {

// Each field keeps the value given here unless its option appears on the command line. CLI11
// writes parsed values straight into these fields, so the struct has to stay alive until parsing
// and the callback are over.
struct PlayFlags {
  std::string exe = default_exe_path();
  ClockFlags clock;
  ArtLookFlags look;
  // Empty means the mode is worked out from the environment; see color_mode_of.
  std::string colors;
  double fps = 60;
  // Unset is not the same as 0: --stop-at 0 is accepted and asks for a stop at the very start,
  // while unset passes no stopping time to the player.
  std::optional<double> stop_at;
  bool utf8 = false;
};

// An explicit name wins over the environment. A name that parse_color_mode does not know is thrown
// as a command problem instead of falling back to a guess.
player::ColorMode color_mode_of(const std::string& colors) {
  if (colors.empty()) return player::color_mode_from_environment(std::getenv("COLORTERM"), std::getenv("TERM"));
  if (auto mode = player::parse_color_mode(colors)) return *mode;
  throw io::command_problem("--colors " + colors + " is not one of truecolor, 256, 16");
}

// The SAUCE record at the end of an executable that ansintro build made; nothing for another
// program, or for a record cut short (the program still plays, without a caption).
std::optional<art::Sauce> program_credit(const std::string& path) {
  // The caption is optional, so an io::Error from reading or from parsing ends here and becomes
  // "no credit" instead of stopping playback.
  try {
    const std::optional<art::Sauce> sauce = art::sauce_at_end(io::read_file(path), path);
    // A record of any other data type is not taken as a program's credit and falls through to
    // nullopt.
    if (sauce && sauce->data_type == art::kExecutableData) return sauce;
  } catch (const io::Error&) {
  }
  return std::nullopt;
}

// Flags, colours and terminal are settled before load_input, so a mistake in them is reported
// without loading the program first. Failures leave as exceptions; the return value covers only
// runs that reached the player.
int run_play(const PlayFlags& flags) {
  const timeline::ClockOptions clock = clock_of(flags.clock);
  player::PlayOptions play;
  play.frames_per_second = flags.fps;
  play.stop_at = flags.stop_at;
  play.colors = color_mode_of(flags.colors);
  play.baud_menu = kBaudRates;
  play.bits_per_byte = timeline::kBitsPerByte;
  // An empty string means no problem. The environment is looked at only once standard output has
  // passed, so one message is reported, the terminal's first.
  std::string problem = player::terminal_problem(STDOUT_FILENO);
  if (problem.empty()) {
    problem = player::environment_problem(std::getenv("TERM"), std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                          std::getenv("LANG"), flags.utf8);
  }
  if (!problem.empty()) throw io::command_problem(problem);

  Input input = load_input(flags.exe, clock);
  apply_art_look(flags.look, input);
  // An art file's caption is its own SAUCE credit; a program's, the credit of the record that
  // ansintro build appends to it.
  play.caption = timeline::caption_of(input.is_art ? input.sauce : program_credit(flags.exe));
  const player::PlayResult result = player::play_on_terminal(input.recording, play, STDIN_FILENO, STDOUT_FILENO);
  // All three conditions matter: other colour modes do not need the warning, and after a signal
  // nothing more is printed before the process ends.
  if (input.recording.ice_colours && play.colors == player::ColorMode::palette16 && result.end != player::PlayEnd::signalled) {
    // Said after the run, where it stays to be read.
    say("play", flags.exe + ": iCE colours in 16 colours: the bright backgrounds were sent as SGR 100-107, which a "
                "terminal of 8 background colours shows dark; --colors 256 or truecolor shows them as drawn");
  }
  if (result.end == player::PlayEnd::signalled) {
    // The terminal is back in order; now end as the signal would have, so that a calling
    // script sees that it was interrupted.
    std::signal(result.signal, SIG_DFL);
    std::raise(result.signal);
    // Reached only if the raised signal did not end the process, for instance because it is
    // blocked. The code then matches what a shell reports: SIGINT, 2, gives 130 and SIGTERM, 15,
    // gives 143.
    return 128 + result.signal;
  }
  return kExitOk;
}

}  // namespace

void add_play_command(CLI::App& app, int& exit_code) {
  // Shared because the options and the callback use the flags after this function has returned;
  // the callback's copy of the pointer keeps them alive as long as the subcommand.
  auto flags = std::make_shared<PlayFlags>();
  auto* cmd = app.add_subcommand("play", "Play the intro on this terminal in real time, fade included");
  cmd->add_option("EXE", flags->exe,
                  "The executable or ANSI art file to play (default: the INTRO.EXE beside ansintro)");
  add_clock_flags(*cmd, flags->clock);
  add_art_look_flags(*cmd, flags->look);
  cmd->add_option("--colors", flags->colors,
                  "truecolor, 256 or 16 (default: from COLORTERM and TERM)");
  // capture_default_str copies the field's current value, 60, into the help text, so it has to
  // follow the initialisation of the flags.
  check_value(cmd->add_option("--fps", flags->fps, "Screen refreshes a second"), number_in(1, 1000))->capture_default_str();
  check_value(cmd->add_option("--stop-at", flags->stop_at, "Stop at this many seconds into the run and leave the screen as it is"),
              number_in(0, kMaxNumber));
  cmd->add_flag("--utf8", flags->utf8, "Draw in UTF-8 even though the locale does not say UTF-8");
  // The speeds, skip length and screen size are put in from the constants the code uses, so the
  // help follows when they change.
  cmd->footer(
      "Default console speed: " + std::to_string(static_cast<int>(timeline::kDefaultBytesPerSecond)) +
      " characters a second, an ANSI driver on a 386SX-class PC (ANSI.SYS drew\n"
      "about " + std::to_string(timeline::kAnsiSysBytesPerSecond) + " a second on a 4.77 MHz PC).\n"
      "Keys: space pauses and goes on, the right and left arrows skip " + std::to_string(player::kSkipSeconds) +
      " s on and back, Enter or End jumps to\n"
      "the end, + and - step through the --baud menu, ? shows the keys, q stops, Ctrl-Z suspends (fg resumes).\n"
      "The terminal needs a TERM that places the cursor and a UTF-8 locale (or --utf8).\n"
      "A program that ansintro build made shows the credit of its SAUCE record on the line below the screen.\n"
      "An art file (anything without an MZ header) arrives at that speed, scrolling as it did on a BBS, with its\n"
      "SAUCE title, author and group on the line below the screen where the terminal has one (in an " +
      pc::screen_size_text() + "\n"
      "terminal in place of the last row at the end, for a key or 3 s); the prompt then follows below all of it.\n"
      "Exit codes: 0 played; 1 an art file's SAUCE record is cut short; 2 the file cannot be run, or the output is not a terminal of at least " +
      pc::screen_size_text() + " that\n"
      "can show the intro; Ctrl-C, SIGTERM, SIGHUP or any other signal that would end the player: the terminal\n"
      "is restored, then the player ends by that signal (a shell shows 128+N).\n");
  // Runs during parsing, when this subcommand was chosen. exit_code is held by reference and must
  // outlive the parse; if run_play throws, it is left unchanged.
  cmd->callback([flags, &exit_code] { exit_code = run_play(*flags); });
}

}  // namespace cli
