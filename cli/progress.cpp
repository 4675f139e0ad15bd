/*
 * Draws a percentage bar over itself on one line: update() returns to the line's start and
 * overwrites, and the destructor erases what is left.
 */
#include "cli/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace cli {

bool stderr_is_terminal() { return isatty(STDERR_FILENO) == 1; }

Progress::Progress(std::string label, bool enabled, std::FILE* out)
    : label_(std::move(label)), enabled_(enabled), out_(out) {}

Progress::~Progress() {
  // A shown_percent_ of -1 means nothing was drawn, so nothing is erased.
  if (enabled_ && shown_percent_ >= 0) std::fputs("\r\x1b[K", out_);
}

void Progress::update(double fraction) {
  if (!enabled_) return;
  int percent = static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 100.0));
  if (percent == shown_percent_) return;
  shown_percent_ = percent;
  constexpr int kWidth = 40;
  // Integer division rounds down: 99% fills 39 of 40 cells.
  int filled = percent * kWidth / 100;
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(kWidth - filled), '.');
  std::fprintf(out_, "\r%s [%s] %3d%%", label_.c_str(), bar.c_str(), percent);
  std::fflush(out_);
}

}  // namespace cli
