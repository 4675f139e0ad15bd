// A one-line progress bar on standard error, drawn only when standard error is a terminal.
#pragma once

#include <cstdio>
#include <string>

namespace cli {

class Progress {
 public:
  // `enabled`: usually stderr_is_terminal().
  Progress(std::string label, bool enabled, std::FILE* out = stderr);
  ~Progress();  // ends the line if one was drawn
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // fraction in [0, 1]; redraws only when the shown percentage changes.
  void update(double fraction);

 private:
  std::string label_;
  bool enabled_;
  std::FILE* out_;
  int shown_percent_ = -1;
};

bool stderr_is_terminal();

}  // namespace cli
