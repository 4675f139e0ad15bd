// ansintro render: the run as pictures: an animated GIF of all of it, a PNG of one moment, an
// asciicast of what the terminal player draws, an ANSI art file of its screen stream, or a web page
// that plays it.
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "art/sauce.h"
#include "cli/art_look.h"
#include "cli/clock_options.h"
#include "cli/commands.h"
#include "cli/input.h"
#include "cli/output_file.h"
#include "cli/progress.h"
#include "cli/render_page.h"
#include "cli/report.h"
#include "io/ascii_case.h"
#include "io/error.h"
#include "io/read_file.h"
#include "pc/text_mode.h"
#include "pc/vga_palette.h"
#include "player/cast.h"
#include "render/animation.h"
#include "render/ansimation.h"
#include "render/canvas.h"
#include "render/canvas_png.h"
#include "stream/builtin_pictures.h"
#include "timeline/art_run.h"

namespace cli {
namespace {

enum class OutputKind { gif, png, cast, ans, html };

// A GIF or cast samples the whole run frame by frame; one that lasts longer than a day at the
// speeds asked for (a console speed near 0, say) would take that long to sample.
constexpr double kMaxMovieSeconds = 86400;

std::optional<OutputKind> kind_of(const std::string& path) {
  const std::string extension = io::ascii_lower(std::filesystem::path(path).extension().string());
  if (extension == ".gif") return OutputKind::gif;
  if (extension == ".png") return OutputKind::png;
  if (extension == ".cast") return OutputKind::cast;
  if (extension == ".ans") return OutputKind::ans;
  if (extension == ".html" || extension == ".htm") return OutputKind::html;
  return std::nullopt;
}

struct RenderFlags {
  std::string exe = default_exe_path();
  std::string output;
  ClockFlags clock;
  ArtLookFlags art_look;
  std::optional<double> at;
  std::optional<double> fps;
  bool nine_pixels = false;
  bool aspect = false;
  bool loop = false;
  double hold = 0;
  PageCredits credits;  // .html only
};

// What the output's kind is, refusing flags that are for another kind.
OutputKind output_kind(const RenderFlags& flags) {
  const std::string& out = flags.output;
  const std::optional<OutputKind> kind = kind_of(out);
  if (!kind)
    throw io::file_problem(out, "unknown output type; name the file .gif, .png, .cast or .ans, or .html for a web page");
  const char* misplaced = nullptr;
  if (*kind != OutputKind::png && flags.at) misplaced = "--at is for a .png";
  if (*kind != OutputKind::gif && (flags.loop || flags.hold > 0)) misplaced = "--loop and --hold are for a .gif";
  if ((*kind == OutputKind::png || *kind == OutputKind::html) && flags.fps) misplaced = "--fps is for a .gif or .cast";
  if (*kind != OutputKind::html && (!flags.credits.logo_path.empty() || !flags.credits.board_path.empty()))
    misplaced = "--logo and --board are for a .html";
  // Viewers stretch GIF delays under 2 centiseconds to 10, which would slow the run down.
  if (*kind == OutputKind::gif && flags.fps.value_or(0) > 50) misplaced = "--fps above 50 is not for a .gif";
  if ((*kind == OutputKind::cast || *kind == OutputKind::ans) && (flags.nine_pixels || flags.aspect))
    misplaced = "--9px and --aspect are for a .gif or .png, or a .html";
  if (*kind == OutputKind::ans && (flags.art_look.ice || flags.art_look.blink))
    misplaced = "--ice and --blink are not for a .ans: it carries a program's stream, which never sets bit 7";
  if (*kind == OutputKind::ans && flags.fps) misplaced = "--fps is for a .gif or .cast";
  if (*kind == OutputKind::ans && (flags.clock.baud || flags.clock.cps))
    misplaced = "--baud and --cps are not for a .ans: its viewer's speed paces it";
  if (misplaced != nullptr) throw io::file_problem(out, misplaced);
  return *kind;
}

std::vector<std::uint8_t> cast_of(const Input& input, const RenderFlags& flags) {
  const timeline::Recording& recording = input.recording;
  player::CastOptions cast;
  if (flags.fps) cast.frames_per_second = *flags.fps;
  cast.title = timeline::caption_of(input.sauce);
  std::ostringstream text;
  player::write_cast(text, recording, cast);
  const std::string s = text.str();
  return {s.begin(), s.end()};
}

// The screen stream as ANSI art, with a SAUCE from the built-in pictures', so that the same
// pictures give the same file on every day.
std::vector<std::uint8_t> ansimation_of(const timeline::Recording& recording, const RenderFlags& flags) {
  std::vector<art::Sauce> pictures;
  for (auto [bytes, name] : {std::pair{stream::builtin_logo(), "logo.ans"}, std::pair{stream::builtin_board(), "board.ans"}})
    if (auto sauce = art::split_sauce(bytes, name).sauce) pictures.push_back(*sauce);
  try {
    return render::form_ansimation(recording.output, render::ansimation_sauce(pictures));
  } catch (const io::Error& e) {
    throw e.in_file(flags.output);
  }
}

std::vector<std::uint8_t> picture_of(const Input& input, OutputKind kind, const RenderFlags& flags) {
  const timeline::Recording& recording = input.recording;
  const render::Look look = render::vga_look(
      {.nine_pixel_columns = flags.nine_pixels, .aspect = flags.aspect, .ice_colours = recording.ice_colours});
  // Art without --at is the whole piece, as art viewers show it; with --at, one screen.
  std::optional<render::Canvas> canvas;
  if (input.is_art && kind == OutputKind::png && !flags.at) canvas = render::draw_canvas(recording.output, input.sauce, flags.exe);
  try {
    if (canvas) return render::render_canvas_png(*canvas, look, pc::text_colours(recording.palette.front().dac));
    if (kind == OutputKind::html) {
      // The page carries the program itself, for its save link.
      if (input.is_art)
        throw io::file_problem(flags.exe, "a web page is made from a program; render an art file as .png, .gif or .cast");
      return render_page(recording, io::read_file(flags.exe), flags.exe, look, flags.credits);
    }
    if (kind == OutputKind::png) return render::render_png(recording, flags.at.value_or(recording.duration()), look);
    render::GifOptions gif;
    gif.frames_per_second = flags.fps.value_or(gif.frames_per_second);
    gif.loop = flags.loop;
    gif.hold_seconds = flags.hold;
    Progress bar(prefixed("render", flags.output), stderr_is_terminal());
    return render::render_gif(recording, gif, look, [&bar](double done) { bar.update(done); });
  } catch (const io::Error& e) {
    throw e.in_file(flags.output);  // an encoder's failure is the output's
  }
}

int run_render(const RenderFlags& flags) {
  const OutputKind kind = output_kind(flags);
  // Placed before the run is emulated, so that a typing mistake costs no time.
  OutputPlan plan = std::move(plan_outputs({{"EXE", flags.exe},
                                            {"--logo", flags.credits.logo_path},
                                            {"--board", flags.credits.board_path}},
                                           {{"-o", flags.output}})
                                  .front());
  const timeline::ClockOptions clock = clock_of(flags.clock);

  Input input = load_input(flags.exe, clock);
  apply_art_look(flags.art_look, input);
  const timeline::Recording& recording = input.recording;
  if (kind == OutputKind::ans && input.is_art)
    throw io::file_problem(flags.output, "a .ans is formed from a program's run, and " + flags.exe + " is art already");
  if ((kind == OutputKind::gif || kind == OutputKind::cast) && !(recording.duration() <= kMaxMovieSeconds)) {
    std::ostringstream problem;
    // A CPU model slow enough (--ips 1e-320) makes the fade's time overflow to infinity.
    if (std::isfinite(recording.duration())) {
      problem << "the run lasts " << recording.duration() << " seconds";
    } else {
      problem << "the run lasts more seconds than can be counted";
    }
    problem << " at these speeds; a .gif or .cast covers at most "
            << kMaxMovieSeconds << " (a day)";
    throw io::file_problem(flags.output, problem.str());
  }
  if (kind == OutputKind::html && !std::isfinite(recording.duration()))  // a page can seek a long run, not an endless one
    throw io::file_problem(flags.output, "the run lasts more seconds than can be counted at these speeds");
  const std::vector<std::uint8_t> bytes = kind == OutputKind::cast  ? cast_of(input, flags)
                                          : kind == OutputKind::ans ? ansimation_of(recording, flags)
                                                                    : picture_of(input, kind, flags);
  OutputFile file(std::move(plan));
  file.write(bytes);
  file.commit();
  return kExitOk;
}

}  // namespace

void render_file(const std::string& exe, const std::string& output, double gif_hold) {
  RenderFlags flags;
  flags.exe = exe;
  flags.output = output;
  flags.loop = gif_hold > 0;
  flags.hold = gif_hold;
  run_render(flags);
}

void add_render_command(CLI::App& app, int& exit_code) {
  auto flags = std::make_shared<RenderFlags>();
  auto* cmd = app.add_subcommand(
      "render", "Render the run to a file: .gif (all of it), .png (one moment), .cast, .ans or .html (a page that plays it)");
  cmd->add_option("EXE", flags->exe,
                  "The executable or ANSI art file to render (default: the INTRO.EXE beside ansintro)");
  cmd->add_option("-o,--output", flags->output,
                  "The file to write; its extension says what: .gif, .png, .cast, .ans (the screen stream as ANSI art) "
                  "or .html (a web page that plays the run)")
      ->required();
  check_value(cmd->add_option("--at", flags->at, "PNG: the moment to show, in seconds from the start (default: the end)"),
              number_in(0, kMaxNumber));
  check_value(cmd->add_option("--fps", flags->fps, "GIF and cast: frames a second (GIF default 10, at most 50; cast default 30)"),
              number_in(0.1, 100));
  cmd->add_flag("--9px", flags->nine_pixels,
                "9-pixel character cells (720x400), with the ninth column of C0h-DFh repeated as a VGA does");
  cmd->add_flag("--aspect", flags->aspect, "Stretch rows by 1.35, as " + pc::screen_size_text() + " text fills a 4:3 screen");
  cmd->add_flag("--loop", flags->loop, "GIF: play over and over instead of stopping on the last screen");
  check_value(cmd->add_option("--hold", flags->hold, "GIF: seconds to stay on the last screen after the run ends"),
              number_in(0, kMaxMovieSeconds))
      ->capture_default_str();
  cmd->add_option("--logo", flags->credits.logo_path,
                  "HTML: the logo picture whose SAUCE credit the page shows (default: the built-in one)");
  cmd->add_option("--board", flags->credits.board_path,
                  "HTML: the board picture whose SAUCE credit the page shows (default: the built-in one)");
  add_clock_flags(*cmd, flags->clock);
  add_art_look_flags(*cmd, flags->art_look);
  cmd->footer(
      "Pixels come from the IBM VGA ROM font of fonts-pc (console-data's 8x16 font when fonts-pc is missing), "
      "colours from the emulated DAC at each moment.\nAn art file (anything without an MZ header) arrives at the console "
      "clock; its PNG shows the whole piece at full height\nand its SAUCE width, unless --at asks for one screen; a cast "
      "carries its SAUCE title, author and group.\nA .ans holds an executable's screen stream for VT-style terminals and "
      "BBS clients, with the SAUCE of the built-in pictures.\nA .html is one self-contained web page that plays a program's run, "
       "with the SAUCE credits of --logo and --board (default: the built-in pictures).\nExit codes: 0 written; 1 an art file's SAUCE record is cut "
      "short; 2 the executable cannot be read or run, "
      "or the file cannot be written (nothing is left behind).\n" + std::string(kOutputFilesHelp));
  cmd->callback([flags, &exit_code] { exit_code = run_render(*flags); });
}

}  // namespace cli
