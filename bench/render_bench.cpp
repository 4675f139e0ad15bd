// The renderer's speed: the whole GIF against the run's own length, a long GIF's memory, and
// one PNG frame against Debian's ansilove drawing the same 80x25 screen from an .ANS file.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "console/attribute.h"
#include "emu/machine.h"
#include "io/read_file.h"
#include "pc/vga_palette.h"
#include "render/animation.h"
#include "render/png_writer.h"
#include "timeline/playback.h"
#include "timeline/record.h"

extern char** environ;

namespace {

const timeline::Recording& intro() {
  static const timeline::Recording recording = [] {
    std::vector<std::uint8_t> exe = io::read_file(std::string(ANSINTRO_BINARY_DIR) + "/INTRO.EXE");
    return timeline::record(exe, "INTRO.EXE", timeline::ClockOptions{});
  }();
  return recording;
}

const render::Look& look() {
  static const render::Look l = render::vga_look({});
  return l;
}

// The busiest screen of the run (most cells that are not blank), sampled every tenth of a
// second: the hardest single frame for both renderers.
const console::Screen& busiest_screen() {
  static const console::Screen screen = [] {
    timeline::Playback playback = timeline::start_playback(intro());
    console::Screen best{};
    int best_count = -1;
    for (double t = 0;; t += 0.1) {
      timeline::advance_to(playback, std::min(t, intro().duration()));
      const console::Screen& now = timeline::visible_screen(playback);
      int count = 0;
      for (const auto& row : now)
        for (const console::Cell& cell : row) count += !console::is_blank(cell.glyph, cell.attr);
      if (count > best_count) {
        best = now;
        best_count = count;
      }
      if (t >= intro().duration()) break;
    }
    return best;
  }();
  return screen;
}

void BM_RenderWholeGif(benchmark::State& state) {
  std::size_t size = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> gif = render::render_gif(intro(), {.frames_per_second = 10}, look());
    size = gif.size();
    benchmark::DoNotOptimize(gif.data());
  }
  // How many seconds of the run one second of rendering makes: the goal is at least 10.
  state.counters["x_real_time"] =
      benchmark::Counter(intro().duration() * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["run_seconds"] = intro().duration();
  state.counters["gif_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_RenderWholeGif)->Unit(benchmark::kMillisecond)->UseRealTime();

// A run that writes just under 16 MiB of text that scrolls the whole screen, streamed to a GIF
// at one frame every two seconds (some 2,800 whole-screen frames): memory must stay about one
// frame, whatever the GIF's length. The goal: a peak resident size under 200 MB.
void BM_StreamLongGif(benchmark::State& state) {
  const std::vector<std::uint8_t> exe = io::read_file(std::string(ANSINTRO_BINARY_DIR) + "/tests/fixtures/text_flood.exe");
  const timeline::Recording recording = timeline::record(exe, "text_flood.exe", timeline::ClockOptions{});
  double bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    render::write_gif(recording, {.frames_per_second = 0.5}, look(),
                      [&bytes](std::span<const std::uint8_t> part) { bytes += static_cast<double>(part.size()); });
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
  state.counters["gif_mb"] = bytes / 1e6;
}
BENCHMARK(BM_StreamLongGif)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// One frame: the busiest screen drawn and encoded as a PNG file, as ansilove does below.
void BM_PngFrame(benchmark::State& state) {
  const std::string path = std::string(ANSINTRO_BINARY_DIR) + "/bench_frame.png";
  const render::Palette palette = pc::text_colours(pc::default_dac());
  render::Image image;
  for (auto _ : state) {
    render::rasterize(busiest_screen(), look().glyphs, look().raster, image);
    std::vector<std::uint8_t> png = render::encode_png(image, palette);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
  }
}
BENCHMARK(BM_PngFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same screen as an .ANS file: every cell with its SGR, 80 to a row, no line breaks
// (ansilove starts a new row after column 80).
std::string ans_of(const console::Screen& screen) {
  std::string out = "\x1b[0m";
  int attr = -1;
  for (const auto& row : screen)
    for (const console::Cell& cell : row) {
      if (cell.attr != attr) {
        attr = cell.attr;
        out += "\x1b[0;";
        const auto a = static_cast<std::uint8_t>(attr);
        if (console::is_bright(a)) out += "1;";
        out += std::to_string(30 + console::ansi_index_of_colour(console::foreground(a))) + ";" +
               std::to_string(40 + console::ansi_index_of_colour(console::background(a))) + "m";
      }
      out += static_cast<char>(cell.glyph);
    }
  return out;
}

// Runs a program to its end; false when it cannot be started or fails.
bool run_program(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_AnsiloveFrame(benchmark::State& state) {
  const std::string ans = std::string(ANSINTRO_BINARY_DIR) + "/bench_frame.ans";
  const std::string png = std::string(ANSINTRO_BINARY_DIR) + "/bench_frame_ansilove.png";
  std::ofstream(ans, std::ios::binary) << ans_of(busiest_screen());
  for (auto _ : state)
    if (!run_program({"ansilove", "-q", "-o", png, ans})) {
      state.SkipWithError("ansilove failed or is not installed (Debian package ansilove)");
      return;
    }
}
BENCHMARK(BM_AnsiloveFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole command, as a user runs it: emulating the run to its end, then the PNG.
void BM_AnsintroPngCommand(benchmark::State& state) {
  const std::string dir = ANSINTRO_BINARY_DIR;
  for (auto _ : state)
    if (!run_program({dir + "/ansintro", "render", dir + "/INTRO.EXE", "-o", dir + "/bench_frame_command.png"})) {
      state.SkipWithError("ansintro render failed");
      return;
    }
}
BENCHMARK(BM_AnsintroPngCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
