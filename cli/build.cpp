// ansintro build: forms the screen stream from two pictures (the built-in ones unless told
// otherwise), or takes a ready stream, and links it into a complete INTRO.EXE.
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "art/exe_credits.h"
#include "art/load.h"
#include "art/sauce.h"
#include "cli/commands.h"
#include "cli/output_file.h"
#include "cli/report.h"
#include "console/check.h"
#include "io/error.h"
#include "io/number_text.h"
#include "io/read_file.h"
#include "pc/text_mode.h"
#include "stream/builtin_pictures.h"
#include "stream/executable.h"
#include "stream/picture_rules.h"
#include "stream/scenes.h"
#include "timeline/recording.h"

namespace cli {
namespace {

struct BuildOptions {
  std::string logo_path;
  std::string board_path;
  std::uint32_t seed = stream::kDefaultSeed;
  std::string stream_path;
  std::optional<std::string> save_stream_path;
  std::string output_path = "INTRO.EXE";
  bool strict = false;
  bool fit = false;
  std::optional<std::string> credit;      // the artist's words
  std::string credit_art_path;            // or a one-row art file
  std::optional<double> hold_seconds;     // how long the board stands whole
  std::optional<std::string> title, author, group;  // the EXE's own SAUCE fields
};

// A ready stream that breaks a rule is the user's own to build; these many of the rules it
// breaks are said, the rest counted.
constexpr std::size_t kShownStreamRules = 5;

// A picture from its file, or the built-in one when no file is named. With --fit, line ends
// that only scroll are left out and a drawing that fits its canvas is moved onto it; each
// change is said.
art::Picture load_picture(const std::string& path, std::span<const std::uint8_t> builtin,
                          const std::string& builtin_name, stream::Scene scene, bool fit) {
  std::vector<std::string> changes;
  const art::LoadOptions options{fit, &changes};
  art::Picture picture = path.empty() ? art::load_picture(builtin, builtin_name, options)
                                      : art::load_picture_file(path, options);
  if (fit) {
    if (const std::optional<int> shift = stream::canvas_shift(picture, scene)) {
      picture = stream::moved(picture, *shift);
      const stream::Canvas canvas = stream::canvas_of(scene);
      changes.push_back(io::describe(
          io::Place{picture.name},
          "moved the drawing " + std::to_string(std::abs(*shift)) + (std::abs(*shift) == 1 ? " row" : " rows") +
              (*shift > 0 ? " down" : " up") + " onto " + std::string(stream::picture_role(scene)) +
              "'s canvas (rows " + std::to_string(canvas.top) + "-" + std::to_string(canvas.bottom) + ")"));
    }
  }
  for (const std::string& change : changes) say("build", "--fit: " + change);
  return picture;
}

// Both pictures, loaded and judged before either is refused, so that one run says every
// problem of both files; a file that cannot be read makes the refusal exit 2.
std::pair<art::Picture, art::Picture> load_pictures(const BuildOptions& o) {
  std::vector<io::Problem> problems;
  int exit_code = kExitRuleBroken;
  auto load = [&](const std::string& path, std::span<const std::uint8_t> builtin, const std::string& builtin_name,
                  stream::Scene scene) -> art::Picture {
    try {
      art::Picture picture = load_picture(path, builtin, builtin_name, scene, o.fit);
      for (io::Problem& p : stream::picture_problems(picture, scene)) problems.push_back(std::move(p));
      return picture;
    } catch (const io::Error& e) {
      problems.insert(problems.end(), e.problems().begin(), e.problems().end());
      if (e.exit_code() != kExitRuleBroken) exit_code = e.exit_code();
      return {};
    }
  };
  art::Picture logo = load(o.logo_path, stream::builtin_logo(), "logo.ans (built in)", stream::Scene::logo);
  art::Picture board = load(o.board_path, stream::builtin_board(), "board.ans (built in)", stream::Scene::board);
  if (!problems.empty()) throw io::Error(exit_code, std::move(problems));
  return {std::move(logo), std::move(board)};
}

struct Formed {
  std::vector<std::uint8_t> stream;
  std::vector<std::size_t> phase_sizes;  // bytes of each phase, in order
  art::PictureCredits credits;           // the pictures' SAUCE credits
  std::string date;                      // the newest of the pictures' SAUCE dates
};

Formed formed_of(const stream::FormedStream& formed) {
  Formed out;
  out.stream.assign(formed.bytes.begin(), formed.bytes.end());
  std::size_t start = 0;
  for (std::size_t end : formed.phase_ends) {
    out.phase_sizes.push_back(end - start);
    start = end;
  }
  return out;
}

// The phases in order, as the summary names them (opening, logo drawn, ...).
constexpr std::size_t kHoldPhase = 4;

double seconds_at_default_speed(std::size_t bytes) {
  return static_cast<double>(bytes) / timeline::kDefaultBytesPerSecond;
}

std::string seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, seconds < 10 ? "%.2f s" : "%.1f s", seconds);
  return text;
}

// The closing credit the options ask for; none means the built-in one.
std::optional<stream::Credit> credit_of(const BuildOptions& o) {
  if (o.credit) return stream::framed_credit(*o.credit);
  if (!o.credit_art_path.empty()) return stream::art_credit(art::load_picture_file(o.credit_art_path));
  return std::nullopt;
}

// The fewest hold passes whose writes take at least `seconds` at the default console speed.
std::size_t hold_passes_for(double seconds, const art::Picture& logo, const art::Picture& board,
                            const BuildOptions& o, stream::SceneOptions options) {
  const double target = seconds * timeline::kDefaultBytesPerSecond;
  auto hold_bytes = [&](std::size_t passes) {
    options.hold_passes = passes;
    return formed_of(stream::encode_phases(stream::scene_phases(logo, board, o.seed, options))).phase_sizes[kHoldPhase];
  };
  const double per_pass = static_cast<double>(hold_bytes(stream::kDefaultHoldPasses)) / stream::kDefaultHoldPasses;
  std::size_t passes = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(target / per_pass)));
  while (static_cast<double>(hold_bytes(passes)) < target) ++passes;
  while (passes > 1 && static_cast<double>(hold_bytes(passes - 1)) >= target) --passes;
  return passes;
}

Formed form_stream(const BuildOptions& o) {
  const auto [logo, board] = load_pictures(o);
  stream::SceneOptions options;
  options.credit = credit_of(o);
  if (o.hold_seconds) options.hold_passes = hold_passes_for(*o.hold_seconds, logo, board, o, options);
  Formed out = formed_of(stream::encode_phases(stream::scene_phases(logo, board, o.seed, options)));
  for (const auto& [picture, credit] : {std::pair{&logo, &out.credits.logo}, std::pair{&board, &out.credits.board}}) {
    if (!picture->sauce) continue;
    *credit = {picture->sauce->title, picture->sauce->author, picture->sauce->group};
    out.date = std::max(out.date, picture->sauce->date);
  }
  if (out.stream.size() > stream::kMaxStreamBytes && o.hold_seconds) {
    // Say how long a hold fits with these pictures: the hold's bytes less what is over.
    const std::size_t over = out.stream.size() - stream::kMaxStreamBytes;
    const std::size_t hold = out.phase_sizes[kHoldPhase];
    throw io::broken_rule(
        io::Place{"--hold"},
        "a hold of " + seconds_text(*o.hold_seconds) + " makes the stream " + console::stream_size_problem(out.stream.size()),
        hold > over ? "at most about " + seconds_text(seconds_at_default_speed(hold - over)) + " fit with these pictures"
                    : "these pictures leave no room for a longer hold");
  }
  stream::check_size_budget(out.stream.size(), logo, board);  // throws ArtError
  // Whatever the pictures hold, the stream must replay cleanly on the strict console.
  const console::CheckReport report = console::check_stream(out.stream, 1);
  if (!report.clean()) {
    const console::Violation& v = report.violations.front();
    throw io::broken_rule({}, "the stream formed from " + logo.name + " and " + board.name +
                                  " breaks a stream rule at offset " + std::to_string(v.offset) + ": " + v.rule);
  }
  return out;
}

// The summary of a formed stream: each phase in seconds at the default console speed.
std::string phase_summary(const Formed& f) {
  const auto t = [&](std::size_t phase) { return seconds_text(seconds_at_default_speed(f.phase_sizes[phase])); };
  return "at the default console speed (" + io::grouped(static_cast<std::size_t>(timeline::kDefaultBytesPerSecond)) +
         " bytes a second): the logo drawn in " + t(1) + ", erased in " + t(2) + "; the board drawn in " + t(3) +
         ", standing whole for " + t(kHoldPhase) + " (the hold), erased in " + t(5) + "; the credit " + t(6) +
         "; " + seconds_text(seconds_at_default_speed(f.stream.size())) + " in all";
}

// The EXE's own SAUCE record (data type 8): its title, author and group from the flags, else
// the logo's; the date the newest picture's, so that the same pictures give the same bytes on
// every day; a comment line for each of the pictures' credits.
art::Sauce exe_sauce(const Formed& formed, const BuildOptions& o, std::size_t image_bytes) {
  art::Sauce sauce;
  sauce.title = o.title.value_or(formed.credits.logo.title);
  sauce.author = o.author.value_or(formed.credits.logo.author);
  sauce.group = o.group.value_or(formed.credits.logo.group);
  sauce.date = formed.date;
  sauce.data_type = art::kExecutableData;
  sauce.file_size = static_cast<std::uint32_t>(image_bytes);
  sauce.comments = art::credit_comments(formed.credits);
  return sauce;
}

// A ready stream carries no pictures, so its EXE gets a record only when the flags give one.
std::vector<std::uint8_t> link(const Formed& formed, const BuildOptions& o) {
  try {
    std::vector<std::uint8_t> exe = stream::link_executable(formed.stream);
    if (!o.stream_path.empty() && !o.title && !o.author && !o.group) return exe;
    return stream::link_executable(formed.stream, art::sauce_trailer(exe_sauce(formed, o, exe.size())));
  } catch (const io::Error& e) {
    throw e.in_file(o.stream_path.empty() ? "the formed stream" : o.stream_path);
  }
}

// A ready stream is checked on the strict console as a formed one is: each broken rule is a
// warning (or, with --strict, the reason nothing is built).
void check_ready_stream(const std::vector<std::uint8_t>& stream, const BuildOptions& o) {
  const console::CheckReport report = console::check_stream(stream, kShownStreamRules);
  if (report.clean()) return;
  std::vector<io::Problem> problems;
  for (const console::Violation& v : report.violations)
    problems.push_back({{o.stream_path, 0, 0, 0, static_cast<long long>(v.offset)}, v.rule});
  std::string summary = "the stream breaks " + std::to_string(report.violation_count) +
                        (report.violation_count == 1 ? " rule" : " rules") + " of the strict console";
  if (report.violation_count > report.violations.size()) summary += " (`ansintro check` lists them all)";
  if (o.strict) {
    problems.push_back({{o.stream_path}, summary, "--strict builds only a stream that keeps them"});
    throw io::broken_rules(std::move(problems));
  }
  problems.push_back({{o.stream_path}, summary, "building it as it is (--strict refuses)"});
  for (const std::string& line : io::problem_lines(problems)) say("build", "warning: " + line);
}

int run_build(const BuildOptions& o) {
  Formed formed;
  if (!o.stream_path.empty()) {
    formed.stream = io::read_file(o.stream_path);
  } else {
    formed = form_stream(o);
  }
  const std::vector<std::uint8_t> exe = link(formed, o);
  if (!o.stream_path.empty()) check_ready_stream(formed.stream, o);

  // Every output is placed before any is written, and both are written in full before either
  // takes its name: a build that fails leaves neither (an output not committed is removed).
  std::vector<NamedFile> outputs = {{"-o", o.output_path}};
  if (o.save_stream_path) outputs.push_back({"--save-stream", *o.save_stream_path});
  std::vector<OutputPlan> plans = plan_outputs(
      {{"--logo", o.logo_path}, {"--board", o.board_path}, {"--stream", o.stream_path},
       {"--credit-art", o.credit_art_path}},
      outputs);
  OutputFile exe_file(std::move(plans[0]));
  exe_file.write(exe);
  std::optional<OutputFile> stream_file;
  if (o.save_stream_path) {
    stream_file.emplace(std::move(plans[1]));
    stream_file->write(formed.stream);
  }
  if (stream_file) stream_file->commit();
  exe_file.commit();

  say("build", o.output_path + ": " + io::grouped(exe.size()) + " bytes, stream " + io::grouped(formed.stream.size()) +
                   " of at most " + io::grouped(stream::kMaxStreamBytes) + " bytes");
  if (!formed.phase_sizes.empty()) say("build", phase_summary(formed));
  return kExitOk;
}

// A SAUCE text field: at most `width` characters of printable ASCII (the record is CP437, and
// viewers show it as such).
CLI::Validator sauce_text(std::size_t width) {
  return CLI::Validator(
      [width](std::string& value) -> std::string {
        if (value.size() > width) return "at most " + std::to_string(width) + " characters fit the SAUCE field";
        for (char c : value)
          if (c < 0x20 || c > 0x7E) return "only printable ASCII characters fit the SAUCE field";
        return {};
      },
      "TEXT");
}

}  // namespace

void add_build_command(CLI::App& app, int& exit_code) {
  auto options = std::make_shared<BuildOptions>();
  auto* cmd = app.add_subcommand(
      "build", "Make INTRO.EXE: form the screen stream from a logo and a board picture and link "
               "it into the DOS program");
  auto* logo = cmd->add_option("--logo", options->logo_path,
                               "Scene 1 picture, an " + pc::screen_size_text() + " .ANS file (default: the built-in logo)");
  auto* board = cmd->add_option("--board", options->board_path,
                                "Scene 2 picture, an " + pc::screen_size_text() + " .ANS file (default: the built-in board)");
  auto* seed = cmd->add_option("--seed", options->seed,
                               "Seed of the scene 2 dissolve orders (default " +
                                   std::to_string(stream::kDefaultSeed) + ")");
  auto* ready_stream = cmd->add_option("--stream", options->stream_path,
                  "Build from this ready stream file instead of pictures (no 24h byte, at most "
                  "65,535 bytes)")
      ->excludes(logo)
      ->excludes(board)
      ->excludes(seed);
  auto* fit = cmd->add_flag("--fit", options->fit,
                "Mend what can be mended without touching the drawing: leave out line ends that only "
                "scroll, and move a drawing that fits its canvas onto it; each change is said");
  auto* credit = cmd->add_option("--credit", options->credit,
                  "The closing credit's words, such as \"Drawn by Zedd [ABC]\", in its frame and colour "
                  "pattern, centred on row 2 (at most " + std::to_string(stream::max_credit_words()) +
                  " characters; no $)");
  auto* credit_art = cmd->add_option("--credit-art", options->credit_art_path,
                  "The closing credit as a one-row ANSI art file, in its own colours, centred on row 2")
      ->excludes(credit);
  auto* hold = cmd->add_option("--hold", options->hold_seconds,
                  "How long the board stands whole, in seconds at the default console speed (default: "
                  "the hold's 506 writes, about 0.3 s)")
      ->check(CLI::Range(0.01, 60.0));
  for (CLI::Option* option : {fit, credit, credit_art, hold}) ready_stream->excludes(option);
  cmd->add_option("--title", options->title,
                  "The EXE's SAUCE title (default: the logo's); the SAUCE record after the program "
                  "also names both pictures' titles, authors and groups")
      ->check(sauce_text(35));
  cmd->add_option("--author", options->author, "The EXE's SAUCE author (default: the logo's)")->check(sauce_text(20));
  cmd->add_option("--group", options->group, "The EXE's SAUCE group (default: the logo's)")->check(sauce_text(20));
  cmd->add_option("--save-stream", options->save_stream_path,
                  "Also write the stream on its own to this file");
  cmd->add_option("-o,--output", options->output_path,
                  "The executable to write (default INTRO.EXE)");
  cmd->add_flag("--strict", options->strict,
                "With --stream: refuse a stream that breaks a rule of the strict console (without "
                "it, the first rules broken are warnings and the stream is built as it is)")
      ->needs(ready_stream);
  cmd->footer(
      "The same pictures and seed give the same bytes on every machine. A summary goes to "
      "standard error.\nExit codes: 0 built; 1 a picture or the stream breaks a rule (nothing "
      "is written; a --stream only the link's own rules, or with --strict any); 2 a file cannot be read or written, or an output is an input or another output.\n" +
      std::string(kOutputFilesHelp));
  cmd->callback([options, &exit_code] { exit_code = run_build(*options); });
}

}  // namespace cli
