// ansintro render: the run as pictures: an animated GIF of all of it, a PNG of one moment, an
// asciicast of what the terminal player draws, an ANSI art file of its screen stream, or a web page
// that plays it.
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <ostream>
#include <span>
#include <streambuf>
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
#include "render/vga_font.h"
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

// The most frames a GIF or cast may hold unless --max-frames says otherwise: ten minutes at a
// GIF's default rate. A run that scrolls changes the whole screen in every frame, and such a
// GIF takes some 16 KB a frame.
constexpr long kDefaultMaxFrames = 6000;
// Above these, a movie's size is said before the work starts.
constexpr long kNotedFrames = 1000;
constexpr double kNotedBytes = 10e6;
// What a frame costs for each cell that changed, about: measured on the intro and on text that
// scrolls the whole screen, 6 and 15 bytes in a GIF, 5 and 1 in a cast.
constexpr double kGifBytesPerCell = 12;
constexpr double kCastBytesPerCell = 3;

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
  std::string font;  // empty: as the SAUCE says, else IBM VGA
  bool loop = false;
  double hold = 0;
  std::optional<long> max_frames;  // .gif and .cast; 0: no cap; unset: kDefaultMaxFrames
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
  if (*kind != OutputKind::html && *kind != OutputKind::ans &&
      (!flags.credits.logo_path.empty() || !flags.credits.board_path.empty()))
    misplaced = "--logo and --board are for a .html or .ans";
  // Viewers stretch GIF delays under 2 centiseconds to 10, which would slow the run down.
  if (*kind == OutputKind::gif && flags.fps.value_or(0) > 50) misplaced = "--fps above 50 is not for a .gif";
  if ((*kind == OutputKind::cast || *kind == OutputKind::ans) && !flags.font.empty())
    misplaced = "--font is for a .gif, .png or .html";
  if ((*kind == OutputKind::cast || *kind == OutputKind::ans) && (flags.nine_pixels || flags.aspect))
    misplaced = "--9px and --aspect are for a .gif or .png, or a .html";
  if (*kind == OutputKind::ans && (flags.art_look.ice || flags.art_look.blink))
    misplaced = "--ice and --blink are not for a .ans: it carries a program's blink as SGR 5, and its viewer shows that as it does";
  if (*kind == OutputKind::ans && flags.fps) misplaced = "--fps is for a .gif or .cast";
  if (*kind == OutputKind::ans && (flags.clock.baud || flags.clock.cps))
    misplaced = "--baud and --cps are not for a .ans: its viewer's speed paces it";
  if (*kind != OutputKind::gif && *kind != OutputKind::cast && flags.max_frames)
    misplaced = "--max-frames is for a .gif or .cast";
  if (misplaced != nullptr) throw io::file_problem(out, misplaced);
  return *kind;
}

// An ostream whose bytes go to an output file as they come; what the file throws passes on.
class FileStreamBuffer final : public std::streambuf {
 public:
  explicit FileStreamBuffer(OutputFile& file) : file_(file) {}

 protected:
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    file_.write(std::string_view(text, static_cast<std::size_t>(count)));
    return count;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    file_.write(std::string_view(&byte, 1));
    return c;
  }

 private:
  OutputFile& file_;
};

void write_cast_to(OutputFile& file, const Input& input, const RenderFlags& flags) {
  player::CastOptions cast;
  if (flags.fps) cast.frames_per_second = *flags.fps;
  cast.title = timeline::caption_of(input.sauce);
  FileStreamBuffer buffer(file);
  std::ostream out(&buffer);
  out.exceptions(std::ios::badbit);  // a failed write is thrown as the file's own error
  player::write_cast(out, input.recording, cast);
}

double movie_fps(OutputKind kind, const RenderFlags& flags) {
  return flags.fps.value_or(kind == OutputKind::gif ? render::GifOptions{}.frames_per_second
                                                    : player::CastOptions{}.frames_per_second);
}

std::string megabytes(double bytes) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(bytes < 10e6 ? 1 : 0) << bytes / 1e6 << " MB";
  return text.str();
}

// Before a frame is drawn: the movie's frames counted, refused over the cap with a frame rate
// that fits, and said when it is large.
void check_movie_size(const timeline::Recording& recording, OutputKind kind, const RenderFlags& flags) {
  const double fps = movie_fps(kind, flags);
  const long cap = flags.max_frames.value_or(kDefaultMaxFrames);
  const render::MovieSize size = render::measure_movie(recording, fps);
  const double bytes_per_cell = kind == OutputKind::gif ? kGifBytesPerCell : kCastBytesPerCell;
  const double estimate = size.changed_cells * bytes_per_cell;
  const char* what = kind == OutputKind::gif ? "GIF" : "cast";
  if (cap > 0 && size.frames > cap) {
    // The highest frame rate, in tenths, whose movie fits.
    double fitting = std::floor(fps * static_cast<double>(cap) / static_cast<double>(size.frames) * 10) / 10;
    for (int tries = 0; fitting >= 0.1 && tries < 8; ++tries) {
      const long frames = render::measure_movie(recording, fitting).frames;
      if (frames <= cap) break;
      const double lower = std::floor(fitting * static_cast<double>(cap) / static_cast<double>(frames) * 10) / 10;
      fitting = std::min(lower, fitting - 0.1);
    }
    std::ostringstream problem;
    problem << "the " << what << " would hold " << size.frames << " frames at " << fps << " a second (about "
            << megabytes(estimate) << "), more than --max-frames " << cap << "; ";
    if (fitting >= 0.1) {
      problem << "give --fps " << fitting << " or less, ";
    } else {
      problem << "a faster console (--cps) makes the run shorter, ";
    }
    problem << "or --max-frames 0 to lift the cap";
    throw io::file_problem(flags.output, problem.str());
  }
  if (size.frames > kNotedFrames || estimate > kNotedBytes) {
    std::ostringstream note;
    note << "the " << what << " will hold " << size.frames << " frames, about " << megabytes(estimate)
         << " (--fps sets how many frames)";
    say("render", flags.output + ": " + note.str());
  }
}

// The screen stream as ANSI art, with a SAUCE from the credits of the EXE's pictures (or of
// --logo and --board), dated as the EXE is, so that the same EXE gives the same file on every
// day; into the file piece by piece as it is formed.
void write_ansimation_to(OutputFile& file, const timeline::Recording& recording, const RenderFlags& flags) {
  const ExeCredits credits = exe_credits(io::read_file(flags.exe), flags.exe, flags.credits);
  std::vector<art::Sauce> pictures;
  for (const std::optional<art::Sauce>& c : {credits.logo, credits.board})
    if (c) pictures.push_back(*c);
  try {
    render::write_ansimation(recording.output, render::ansimation_sauce(pictures),
                             [&file](std::span<const std::uint8_t> bytes) { file.write(bytes); });
  } catch (const io::Error& e) {
    if (e.place().file.empty()) throw e.in_file(flags.output);
    throw;
  }
}

// The face, the letter spacing and the stretch: as the flags say, else as an art file's SAUCE
// asks; a SAUCE font we do not draw falls back to IBM VGA, with a note.
render::Look look_of(const Input& input, const RenderFlags& flags) {
  const art::Sauce* sauce = input.sauce && input.sauce->data_type == art::kCharacterData ? &*input.sauce : nullptr;
  std::optional<render::FontFace> face;
  if (!flags.font.empty()) {
    face = render::find_font_face(flags.font);
    if (!face) throw io::command_problem("--font " + flags.font + " is not one of " + render::font_face_names());
  } else if (sauce && !sauce->font.empty()) {
    face = render::find_font_face(sauce->font);
    if (!face)
      say("render", flags.exe + ": the SAUCE names the font \"" + sauce->font + "\", which is not one drawn here (" +
                        render::font_face_names() + "); drawn in IBM VGA");
  }
  render::RasterOptions raster{.nine_pixel_columns = flags.nine_pixels, .aspect = flags.aspect,
                               .ice_colours = input.recording.ice_colours};
  if (sauce && art::letter_spacing(*sauce) == art::kNinePixelSpacing) raster.nine_pixel_columns = true;
  if (sauce && art::aspect_ratio(*sauce) == art::kStretchedAspect) raster.aspect = true;
  return render::face_look(face.value_or(render::kVgaFace), raster);
}

std::vector<std::uint8_t> picture_of(const Input& input, OutputKind kind, const RenderFlags& flags) {
  const timeline::Recording& recording = input.recording;
  const render::Look look = look_of(input, flags);
  // Art without --at is the whole piece, as art viewers show it; with --at, one screen.
  std::optional<render::Canvas> canvas;
  if (input.is_art && kind == OutputKind::png && !flags.at) canvas = render::draw_canvas(recording.output, input.sauce, flags.exe);
  try {
    if (canvas) return render::render_canvas_png(*canvas, look, pc::text_colours(recording.palette.front().dac));
    if (kind == OutputKind::html) {
      // The page carries the program or the art file itself, for its save link.
      if (input.is_art) return render_art_page(recording, io::read_file(flags.exe), flags.exe, look, input.sauce);
      return render_page(recording, io::read_file(flags.exe), flags.exe, look, flags.credits);
    }
    return render::render_png(recording, flags.at.value_or(recording.duration()), look);
  } catch (const io::Error& e) {
    throw e.in_file(flags.output);  // an encoder's failure is the output's
  }
}

// The GIF, frame by frame into the file as each is encoded.
void write_gif_to(OutputFile& file, const timeline::Recording& recording, const RenderFlags& flags) {
  const render::Look look = render::vga_look(
      {.nine_pixel_columns = flags.nine_pixels, .aspect = flags.aspect, .ice_colours = recording.ice_colours});
  render::GifOptions gif;
  gif.frames_per_second = flags.fps.value_or(gif.frames_per_second);
  gif.loop = flags.loop;
  gif.hold_seconds = flags.hold;
  Progress bar(prefixed("render", flags.output), stderr_is_terminal());
  try {
    render::write_gif(
        recording, gif, look, [&file](std::span<const std::uint8_t> bytes) { file.write(bytes); },
        [&bar](double done) { bar.update(done); });
  } catch (const io::Error& e) {
    if (e.place().file.empty()) throw e.in_file(flags.output);  // an encoder's failure is the output's
    throw;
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
  if (kind == OutputKind::html && input.is_art && (!flags.credits.logo_path.empty() || !flags.credits.board_path.empty()))
    throw io::file_problem(flags.output, "--logo and --board name a program's pictures; an art file's page shows its own SAUCE");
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
  if (kind == OutputKind::gif || kind == OutputKind::cast || kind == OutputKind::ans) {
    // Streamed: the file grows frame by frame, and memory holds about one frame.
    if (kind != OutputKind::ans) check_movie_size(recording, kind, flags);
    OutputFile file(std::move(plan));
    if (kind == OutputKind::gif) {
      write_gif_to(file, recording, flags);
    } else if (kind == OutputKind::cast) {
      write_cast_to(file, input, flags);
    } else {
      write_ansimation_to(file, recording, flags);
    }
    file.commit();
    return kExitOk;
  }
  const std::vector<std::uint8_t> bytes = picture_of(input, kind, flags);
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
  cmd->add_flag("--aspect", flags->aspect,
                "Stretch rows as the screen fills a 4:3 display (1.35 for the VGA's 720x400 " + pc::screen_size_text() +
                    " text; default: as the SAUCE says)");
  cmd->add_option("--font", flags->font,
                  "GIF, PNG and HTML: the font face, one of " + render::font_face_names() +
                      " (default: the one the art's SAUCE names, else IBM VGA)");
  cmd->add_flag("--loop", flags->loop, "GIF: play over and over instead of stopping on the last screen");
  check_value(cmd->add_option("--hold", flags->hold, "GIF: seconds to stay on the last screen after the run ends"),
              number_in(0, kMaxMovieSeconds))
      ->capture_default_str();
  check_value(cmd->add_option("--max-frames", flags->max_frames,
                              "GIF and cast: refuse, before any frame is drawn, a movie of more than N frames, naming an "
                              "--fps that fits (0: no cap; default " + std::to_string(kDefaultMaxFrames) +
                                  "); a movie of more than " + std::to_string(kNotedFrames) +
                                  " frames is said with its size first"),
              number_in(0, 1e9));
  cmd->add_option("--logo", flags->credits.logo_path,
                  "HTML and .ans: the logo picture whose SAUCE credit stands in for the one the EXE carries");
  cmd->add_option("--board", flags->credits.board_path,
                  "HTML and .ans: the board picture whose SAUCE credit stands in for the one the EXE carries");
  add_clock_flags(*cmd, flags->clock);
  add_art_look_flags(*cmd, flags->art_look);
  cmd->footer(
      "Pixels come from the IBM VGA ROM font of fonts-pc (console-data's 8x16 font when fonts-pc is missing), or the "
      "fonts-pc face that\nan art file's SAUCE or --font names; "
      "colours from the emulated DAC at each moment.\nAn art file (anything without an MZ header) arrives at the console "
      "clock; its PNG shows the whole piece at full height\nand its SAUCE width, unless --at asks for one screen; a cast "
      "carries its SAUCE title, author and group.\nA .ans holds an executable's screen stream for VT-style terminals and "
      "BBS clients, with the SAUCE credits of the pictures the EXE names (--logo and --board stand in for them).\nA .html "
      "is one self-contained web page that plays a program's run, with the same credits,\nor an art file as it arrives, "
       "with its SAUCE title, author and group and the whole piece at full height below.\nExit codes: 0 written; 1 an art file's SAUCE record is cut "
      "short; 2 the executable cannot be read or run, "
      "or the file cannot be written (nothing is left behind).\n" + std::string(kOutputFilesHelp));
  cmd->callback([flags, &exit_code] { exit_code = run_render(*flags); });
}

}  // namespace cli
