// The work of one player frame, apart from the terminal: advancing the playback, building the
// frame from the console and the DAC, and forming the bytes of what changed.
#include <benchmark/benchmark.h>

#include "emu/machine.h"
#include "io/read_file.h"
#include "player/painter.h"
#include "timeline/frame.h"
#include "timeline/playback.h"
#include "timeline/record.h"

namespace {

const timeline::Recording& intro() {
  static const timeline::Recording recording = [] {
    const auto exe = io::read_file(ANSINTRO_BINARY_DIR "/INTRO.EXE");
    return timeline::record(exe, "INTRO.EXE", {});
  }();
  return recording;
}

// A whole run at 60 frames a second, as the player draws it; time per frame.
void BM_WholeRunAt60Hz(benchmark::State& state) {
  const timeline::Recording& recording = intro();
  const int frames = static_cast<int>(recording.duration() * 60) + 1;
  std::size_t bytes = 0;
  for (auto _ : state) {
    timeline::Playback playback = timeline::start_playback(recording);
    player::Painter painter;
    bytes += player::begin_sequence(painter).size();
    for (int frame = 0; frame <= frames; ++frame) {
      timeline::advance_to(playback, frame / 60.0);
      bytes += player::paint(painter, timeline::frame_of(playback)).size();
    }
  }
  state.SetItemsProcessed(state.iterations() * (frames + 1));
  state.counters["bytes_per_run"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeRunAt60Hz)->Unit(benchmark::kMillisecond);

// The idle frame: nothing changed, so nothing is sent.
void BM_UnchangedFrame(benchmark::State& state) {
  const timeline::Recording& recording = intro();
  timeline::Playback playback = timeline::start_playback(recording);
  timeline::advance_to(playback, recording.duration());
  player::Painter painter;
  player::paint(painter, timeline::frame_of(playback));
  for (auto _ : state) benchmark::DoNotOptimize(player::paint(painter, timeline::frame_of(playback)));
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

// A fade pass changes every cell's colour: the whole screen is sent.
void BM_FullRepaint(benchmark::State& state) {
  const timeline::Recording& recording = intro();
  const timeline::Frame a = timeline::frame_of(recording.start_screen, recording.palette[1].dac);
  const timeline::Frame b = timeline::frame_of(recording.start_screen, recording.palette[2].dac);
  player::Painter painter;
  bool flip = false;
  for (auto _ : state) {
    painter.shown_known = false;
    benchmark::DoNotOptimize(player::paint(painter, flip ? a : b));
    flip = !flip;
  }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
