// Encoding a full 64 KB stream and replaying it through the console model.
#include <benchmark/benchmark.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "console/check.h"
#include "console/console.h"
#include "stream/encoder.h"
#include "stream/scene_geometry.h"

namespace {

// Seeded cell writes, moves and clears over the canvas until the stream holds about 64 KB.
std::vector<stream::Operation> operations_for_64k() {
  // The fixed seed gives the same operations on every run, so timings taken at different times
  // measure the same work.
  std::mt19937 random(64);
  std::vector<stream::Operation> ops;
  ops.push_back(stream::literal_join("\x1b[2J" + std::string(stream::kAnchorSequence), {24, 1}, true));
  // This encoder serves only to measure how long the stream has grown; its bytes are dropped at
  // return, and stream_bytes() encodes the finished list afresh.
  stream::Encoder e;
  stream::encode(e, ops.back());
  while (e.out.size() < 65000) {
    // random() % 23 is 0 to 22, so rows run from 2 to 24; rows 1 and 25 are not picked.
    const int row = 2 + static_cast<int>(random() % 23);
    const int col = 1 + static_cast<int>(random() % 80);
    const auto attr = static_cast<std::uint8_t>(random() & 0x7Fu);
    // Glyphs span 20h to FFh (20h + DFh at most), which leaves out control codes such as ESC; the
    // two reserved values become B0h below.
    auto glyph = static_cast<std::uint8_t>(0x20 + random() % 0xE0);
    if (glyph == console::kEndMark || glyph == console::kDeleteGlyph) glyph = 0xB0;
    // Row 24, column 80 never gets a glyph: it takes the clear, as do about one in twenty of the
    // other picks.
    if ((row == 24 && col == 80) || random() % 20 == 0) {
      ops.push_back(stream::row_end_clear(row, col, attr));
    } else {
      ops.push_back(stream::cell_write(row, col, glyph, attr));
    }
    stream::encode(e, ops.back());
  }
  return ops;
}

const std::vector<stream::Operation>& operations() {
  static const auto ops = operations_for_64k();
  return ops;
}

const std::string& stream_bytes() {
  static const std::string bytes = stream::encode(operations());
  return bytes;
}

// The span borrows the string's memory, so the string must outlive it; the static one behind
// stream_bytes() does.
std::span<const std::uint8_t> as_bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

void BM_Encode64K(benchmark::State& state) {
  for (auto _ : state) {
    std::string out = stream::encode(operations());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream_bytes().size()));
}
BENCHMARK(BM_Encode64K)->Unit(benchmark::kMicrosecond);

void BM_ReplayStrict64K(benchmark::State& state) {
  for (auto _ : state) {
    // A new console each time keeps one replay's screen out of the next; making it is part of the
    // measured time.
    console::Console c = console::make_console(console::Profile::strict);
    console::feed(c, as_bytes(stream_bytes()));
    benchmark::DoNotOptimize(c.screen.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream_bytes().size()));
}
BENCHMARK(BM_ReplayStrict64K)->Unit(benchmark::kMicrosecond);

void BM_ReplayWithEvents64K(benchmark::State& state) {
  std::size_t events = 0;
  for (auto _ : state) {
    console::Console c = console::make_console(console::Profile::lenient);
    // The count runs on across iterations; it is there to give the callback some work.
    c.on_event = [&](const console::Event&) { ++events; };
    console::feed(c, as_bytes(stream_bytes()));
    benchmark::DoNotOptimize(events);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream_bytes().size()));
}
BENCHMARK(BM_ReplayWithEvents64K)->Unit(benchmark::kMicrosecond);

void BM_Check64K(benchmark::State& state) {
  for (auto _ : state) {
    auto report = console::check_stream(as_bytes(stream_bytes()));
    benchmark::DoNotOptimize(report.violation_count);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream_bytes().size()));
}
BENCHMARK(BM_Check64K)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
