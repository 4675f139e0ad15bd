// The whole INTRO.EXE (fade plus a 64 KB stream) in the 8086 harness, and the same program in
// DOSBox for comparison.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "emu/machine.h"
#include "stream/executable.h"
#include "tests/support/dosbox.h"

namespace {

// 65,535 bytes shaped like a screen stream: colour changes, cursor moves, block glyphs and line
// breaks, never the end mark.
std::vector<std::uint8_t> bench_stream() {
  std::string s;
  const char* pieces[] = {"\x1b[0;36m", "\xdb\xdb\xb2\xb1", "\x1b[3C", "\xb0 ", "\x1b[1;33m", "\xdc\xdf", "\x1b[2A", "\r\n"};
  // As 5 and 8 share no factor, every eight steps use all eight pieces, and i / 8 shifts the
  // order: 0 5 2 7 4 1 6 3, then 1 6 3 0 5 2 7 4.
  for (std::size_t i = 0; s.size() < stream::kMaxStreamBytes; ++i) s += pieces[(i * 5 + i / 8) % 8];
  // The loop can overshoot by part of a piece; this cut makes the length exact, even where it
  // splits an escape sequence.
  s.resize(stream::kMaxStreamBytes);
  return {s.begin(), s.end()};
}

const std::vector<std::uint8_t>& bench_exe() {
  static const auto exe = stream::link_executable(bench_stream());
  return exe;
}

void HarnessIntro64K(benchmark::State& state) {
  // Fetched before the loop, so forming and linking the program stay out of the timing.
  const auto& exe = bench_exe();
  std::uint64_t instructions = 0, output = 0;
  for (auto _ : state) {
    std::size_t bytes = 0;
    emu::Hooks hooks;
    // The hook refers to this iteration's count, which is declared before the machine and so
    // outlives it.
    hooks.on_output = [&bytes](std::span<const std::uint8_t> b) { bytes += b.size(); };
    emu::Machine m(std::move(hooks));
    m.load(exe, "INTRO.EXE");
    if (m.run() != emu::State::exited) state.SkipWithError(m.stop_message().c_str());
    instructions = m.instructions();
    output = bytes;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["instructions"] = static_cast<double>(instructions);
  state.counters["bytes_out"] = static_cast<double>(output);
  // The count is for one run, so the library multiplies it by the iterations: 1,000,000
  // instructions and 10 runs in 0.02 s give 500 million a second.
  state.counters["instr_per_s"] =
      benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(HarnessIntro64K)->Unit(benchmark::kMillisecond);

// DOSBox starting, running INTRO.EXE with output to a file, and exiting; `cycles` as named.
void dosbox_run(benchmark::State& state, const std::string& cycles, bool with_program) {
  if (dosbox::executable().empty()) {
    state.SkipWithError("DOSBox is not installed");
    return;
  }
  const auto& exe = bench_exe();
  std::map<std::string, std::string> files{{"INTRO.EXE", std::string(exe.begin(), exe.end())}};
  std::vector<std::string> commands;
  if (with_program) commands.push_back("INTRO.EXE > OUT.TXT");
  for (auto _ : state) {
    auto result = dosbox::run(commands, files, cycles);
    // Any other length ends the benchmark with an error, so a run cut short does not pass for a
    // fast one.
    if (with_program && result.files["OUT.TXT"].size() != stream::kMaxStreamBytes) {
      state.SkipWithError("DOSBox did not write the whole stream");
      return;
    }
  }
}
void DosboxIntro64K_Cycles3000(benchmark::State& s) { dosbox_run(s, "fixed 3000", true); }
void DosboxIntro64K_CyclesMax(benchmark::State& s) { dosbox_run(s, "max", true); }
// The same cycles without the program: taking this time from the 3000-cycle one leaves roughly
// INTRO.EXE's own share.
void DosboxStartAndExitOnly(benchmark::State& s) { dosbox_run(s, "fixed 3000", false); }
BENCHMARK(DosboxIntro64K_Cycles3000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DosboxIntro64K_CyclesMax)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DosboxStartAndExitOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
