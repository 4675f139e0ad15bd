// The web page of the built-in intro: how big it is, how soon after it starts loading it shows
// its first picture, and how long one frame takes (the playback, the rasteriser and the copy to
// the canvas), measured by the page itself in Debian's headless Chromium; and the native
// `ansintro render -o intro.html` command. Goals: under 160 KB with the DOS program inside,
// ready in under 50 ms, a frame under 4 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/support/shell.h"
#include "tests/web/browser.h"

namespace {

const std::string kDir = ANSINTRO_BINARY_DIR;
const std::string kPage = kDir + "/bench_page.html";

bool write_page() {
  const test_shell::Outcome run = test_shell::run({kDir + "/ansintro", "render", kDir + "/INTRO.EXE", "-o", kPage});
  return run.exit_code == 0;
}

// The number after `key` in `text`, or -1.
double number_after(const std::string& text, const std::string& key) {
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return -1;
  return std::stod(text.substr(at + key.size()));
}

void BM_PageInChromium(benchmark::State& state) {
  if (!write_page()) {
    state.SkipWithError("ansintro render -o bench_page.html failed");
    return;
  }
  // The page's own timings come from the test entries, which only the test copy holds.
  const std::string test_page = web_test::test_page(kPage);
  // On a shared machine the least of several runs is the best estimate of the page's own cost.
  double ready = 0, script = 0, frame = 0, worst = 0, least_ready = 1e9;
  for (auto _ : state) {
    const web_test::PageRun run =
        web_test::open_page(web_test::file_url(test_page, "?do=bench:400"), false, web_test::Clock::real_time);
    const double r = number_after(run.dom, "data-ready-ms=\"");
    script += number_after(run.dom, "data-script-ms=\"");
    // The times the entries wrote, in their dump (the script's own text names the same words).
    const std::size_t dump_at = run.dom.find("<pre id=\"dump\">");
    const std::string dump = dump_at == std::string::npos ? std::string() : run.dom.substr(dump_at);
    const double f = number_after(dump, "frame-ms ");
    if (r < 0 || f < 0) {
      state.SkipWithError("the page did not report its times");
      return;
    }
    ready += r;
    least_ready = std::min(least_ready, r);
    frame += f;
    worst = std::max(worst, number_after(dump, "worst-ms "));
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["page_kb"] = static_cast<double>(std::filesystem::file_size(kPage)) / 1024.0;
  state.counters["ready_ms"] = ready / n;    // from the start of loading to the first picture
  state.counters["least_ready_ms"] = least_ready;
  state.counters["script_ms"] = script / n;  // from the page's script starting to the first picture
  state.counters["frame_ms"] = frame / n;
  state.counters["worst_frame_ms"] = worst;
}
BENCHMARK(BM_PageInChromium)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// What Chromium itself takes before any page's script runs: the part of ready_ms above that is
// not the page's.
void BM_EmptyPageInChromium(benchmark::State& state) {
  const std::string empty = kDir + "/bench_empty.html";
  test_shell::write_file(empty,
                         "<!doctype html><script>document.documentElement.dataset.readyMs = performance.now()</script>");
  double ready = 0;
  for (auto _ : state) {
    const web_test::PageRun run = web_test::open_page(web_test::file_url(empty, ""), false, web_test::Clock::real_time);
    ready += number_after(run.dom, "data-ready-ms=\"");
  }
  state.counters["script_start_ms"] = ready / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EmptyPageInChromium)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The whole command: the run emulated and recorded, then the page written.
void BM_AnsintroHtmlCommand(benchmark::State& state) {
  for (auto _ : state)
    if (!write_page()) {
      state.SkipWithError("ansintro render -o bench_page.html failed");
      return;
    }
}
BENCHMARK(BM_AnsintroHtmlCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
