// ansintro render: the run as pictures: an animated GIF of all of it, a PNG of one moment, an
// asciicast of what the terminal player draws, or an ANSI art file of its screen stream.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "cli/clock_options.h"
#include "cli/commands.h"
#include "cli/output_file.h"
#include "emu/machine.h"
#include "player/cast.h"
#include "art/sauce.h"
#include "player/recording.h"
#include "render/animation.h"
#include "render/ansimation.h"
#include "render/png_writer.h"
#include "render/progress.h"
#include "stream/builtin_pictures.h"

namespace cli {
namespace {

enum class OutputKind { gif, png, cast, ans };

// A GIF or cast samples the whole run frame by frame; one that lasts longer than a day at the
// speeds asked for (a console speed near 0, say) would take that long to sample.
constexpr double kMaxMovieSeconds = 86400;

std::optional<OutputKind> kind_of(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (extension == ".gif") return OutputKind::gif;
  if (extension == ".png") return OutputKind::png;
  if (extension == ".cast") return OutputKind::cast;
  if (extension == ".ans") return OutputKind::ans;
  return std::nullopt;
}

// The ANSImation's SAUCE comes from the built-in pictures', so that the same pictures give the
// same file on every day.
art::Sauce builtin_pictures_sauce() {
  std::vector<art::Sauce> pictures;
  for (auto [bytes, name] : {std::pair{stream::builtin_logo(), "logo.ans"}, std::pair{stream::builtin_board(), "board.ans"}})
    if (auto sauce = art::split_sauce(bytes, name).sauce) pictures.push_back(*sauce);
  return render::ansimation_sauce(pictures);
}

// Said before the run is emulated, so that a typing mistake costs no time.
std::string folder_problem(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return "the folder " + folder.string() + " does not exist";
  if (access(folder.c_str(), W_OK) != 0) return "the folder " + folder.string() + " is not writable";
  return {};
}

}  // namespace

void add_render_command(CLI::App& app, int& exit_code) {
  struct Options {
    std::string exe = default_exe_path();
    std::string output;
    ClockFlags clock;
    std::optional<double> at;
    std::optional<double> fps;
    bool nine_pixels = false;
    bool aspect = false;
    bool loop = false;
    double hold = 0;
  };
  auto options = std::make_shared<Options>();
  auto* cmd = app.add_subcommand("render", "Render the run to a file: .gif (all of it), .png (one moment), .cast or .ans");
  cmd->add_option("EXE", options->exe, "The executable to render (default: the INTRO.EXE beside ansintro)");
  cmd->add_option("-o,--output", options->output, "The file to write; its extension says what: .gif, .png, .cast or .ans (the screen stream as ANSI art)")
      ->required();
  cmd->add_option("--at", options->at, "PNG: the moment to show, in seconds from the start (default: the end)")
      ->check(number_in(0, kMaxNumber));
  cmd->add_option("--fps", options->fps, "GIF and cast: frames a second (GIF default 10, at most 50; cast default 30)")
      ->check(number_in(0.1, 100));
  cmd->add_flag("--9px", options->nine_pixels,
                "9-pixel character cells (720x400), with the ninth column of C0h-DFh repeated as a VGA does");
  cmd->add_flag("--aspect", options->aspect, "Stretch rows by 1.35, as 80x25 text fills a 4:3 screen");
  cmd->add_flag("--loop", options->loop, "GIF: play over and over instead of stopping on the last screen");
  cmd->add_option("--hold", options->hold, "GIF: seconds to stay on the last screen after the run ends")
      ->check(number_in(0, kMaxMovieSeconds))
      ->capture_default_str();
  add_clock_flags(*cmd, options->clock);
  cmd->footer(
      "Pixels come from the IBM VGA ROM font of fonts-pc (console-data's 8x16 font when fonts-pc is missing), "
      "colours from the emulated DAC at each moment. A .ans holds the screen stream for VT-style terminals and BBS "
      "clients, with the SAUCE of the built-in pictures.\nExit codes: 0 written; 2 the executable cannot be read or run, or the file cannot be written "
      "(nothing is left behind).");
  cmd->callback([options, &exit_code] {
    exit_code = kExitCannotRun;
    const std::string& out = options->output;
    const std::optional<OutputKind> kind = kind_of(out);
    if (!kind) {
      std::cerr << "ansintro render: " << out << ": unknown output type; name the file .gif, .png, .cast or .ans\n";
      return;
    }
    const char* misplaced = nullptr;
    if (*kind != OutputKind::png && options->at) misplaced = "--at is for a .png";
    if (*kind != OutputKind::gif && (options->loop || options->hold > 0)) misplaced = "--loop and --hold are for a .gif";
    if (*kind == OutputKind::png && options->fps) misplaced = "--fps is for a .gif or .cast";
    // Viewers stretch GIF delays under 2 centiseconds to 10, which would slow the run down.
    if (*kind == OutputKind::gif && options->fps.value_or(0) > 50) misplaced = "--fps above 50 is not for a .gif";
    if ((*kind == OutputKind::cast || *kind == OutputKind::ans) && (options->nine_pixels || options->aspect))
      misplaced = "--9px and --aspect are for a .gif or .png";
    if (*kind == OutputKind::ans && options->fps) misplaced = "--fps is for a .gif or .cast";
    if (*kind == OutputKind::ans && (options->clock.baud || options->clock.cps))
      misplaced = "--baud and --cps are not for a .ans: its viewer's speed paces it";
    if (misplaced != nullptr) {
      std::cerr << "ansintro render: " << out << ": " << misplaced << '\n';
      return;
    }
    if (const std::string problem = folder_problem(out); !problem.empty()) {
      std::cerr << "ansintro render: " << out << ": cannot write: " << problem << '\n';
      return;
    }
    std::string problem;
    const std::optional<player::ClockOptions> clock = clock_of(options->clock, options->exe, problem);
    if (!clock) {
      std::cerr << "ansintro render: " << problem << '\n';
      return;
    }

    std::vector<std::uint8_t> bytes;
    try {
      const std::vector<std::uint8_t> exe = emu::read_file(options->exe);
      const player::Recording recording = player::record(exe, options->exe, *clock);
      if ((*kind == OutputKind::gif || *kind == OutputKind::cast) && !(recording.duration() <= kMaxMovieSeconds)) {
        std::cerr << "ansintro render: " << out << ": the run lasts " << recording.duration()
                  << " seconds at these speeds; a .gif or .cast covers at most " << kMaxMovieSeconds
                  << " (a day)\n";
        return;
      }
      if (*kind == OutputKind::ans) {
        bytes = render::form_ansimation(recording.output, builtin_pictures_sauce());
      } else if (*kind == OutputKind::cast) {
        player::CastOptions cast;
        if (options->fps) cast.frames_per_second = *options->fps;
        std::ostringstream text;
        player::write_cast(text, recording, cast);
        const std::string s = text.str();
        bytes.assign(s.begin(), s.end());
      } else {
        const render::Look look = render::vga_look({.nine_pixel_columns = options->nine_pixels, .aspect = options->aspect});
        if (*kind == OutputKind::png) {
          bytes = render::render_png(recording, options->at.value_or(recording.duration()), look);
        } else {
          render::GifOptions gif;
          gif.frames_per_second = options->fps.value_or(gif.frames_per_second);
          gif.loop = options->loop;
          gif.hold_seconds = options->hold;
          render::Progress bar("ansintro render: " + out, render::stderr_is_terminal());
          bytes = render::render_gif(recording, gif, look, [&bar](double done) { bar.update(done); });
        }
      }
    } catch (const render::EncodeError& e) {
      std::cerr << "ansintro render: " << out << ": " << e.what() << '\n';
      return;
    } catch (const render::AnsimationError& e) {
      std::cerr << "ansintro render: " << out << ": " << e.what() << '\n';
      return;
    } catch (const render::FontError& e) {
      std::cerr << "ansintro render: " << e.what() << " (the font comes with Debian's fonts-pc or console-data)\n";
      return;
    } catch (const std::exception& e) {
      std::cerr << "ansintro render: " << e.what() << '\n';
      return;
    }
    if (const std::string write_problem = write_file_atomically(out, bytes); !write_problem.empty()) {
      std::cerr << "ansintro render: " << out << ": " << write_problem << '\n';
      return;
    }
    exit_code = kExitOk;
  });
}

}  // namespace cli
