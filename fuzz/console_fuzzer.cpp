// Feeds arbitrary bytes to the console model in every profile, cut into two feeds at a point
// the input chooses, and checks what must hold for any input: the cursor stays on the screen,
// the cut changes nothing, and the stream check finishes, its capped list being the first
// violations of the whole list by offset.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "console/check.h"
#include "console/console.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

bool on_screen(console::Position p) {
  return p.row >= 1 && p.row <= console::kRows && p.col >= 1 && p.col <= console::kCols;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::span<const std::uint8_t> bytes(data + 2, size - 2);
  const std::size_t cut = bytes.empty() ? 0 : data[1] % (bytes.size() + 1);
  const console::Profile profiles[] = {console::Profile::strict, console::Profile::lenient,
                                       console::Profile::art};
  const console::Profile profile = profiles[data[0] % 3];

  console::Console whole = console::make_console(profile);
  std::size_t events = 0;
  whole.on_event = [&](const console::Event& e) {
    require(e.kind == console::EventKind::scrolled || on_screen(e.pos));
    ++events;
  };
  console::feed(whole, bytes);
  console::finish(whole);
  require(on_screen(whole.cursor) && on_screen(whole.saved_cursor));

  console::Console split = console::make_console(profile);
  console::feed(split, bytes.first(cut));
  console::feed(split, bytes.subspan(cut));
  console::finish(split);
  require(split.screen == whole.screen && split.cursor == whole.cursor && split.attr == whole.attr);
  require(split.violation_count == whole.violation_count);
  if (profile != console::Profile::strict) require(whole.violation_count == 0);

  if (profile == console::Profile::strict) {
    const console::CheckReport report = console::check_stream(bytes, 10);
    require(report.violations.size() <= 10);
    require(report.violation_count >= whole.violation_count);
    require(report.console.screen == whole.screen);
    const console::CheckReport all = console::check_stream(bytes, static_cast<std::size_t>(-1));
    require(all.violations.size() == all.violation_count && all.violation_count == report.violation_count);
    require(std::is_sorted(all.violations.begin(), all.violations.end(),
                           [](const auto& a, const auto& b) { return a.offset < b.offset; }));
    for (std::size_t i = 0; i < report.violations.size(); ++i) {
      require(report.violations[i].offset == all.violations[i].offset &&
              report.violations[i].rule == all.violations[i].rule);
    }
  }
  return 0;
}
