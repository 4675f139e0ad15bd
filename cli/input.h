// What `play` and `render` show: a program run in the harness, or an art file as it arrives
// at the console. The file's content decides, not its name: an MZ header means a program.
#pragma once

#include <optional>
#include <string>

#include "art/picture.h"
#include "timeline/recording.h"

namespace cli {

struct Input {
  timeline::Recording recording;
  bool is_art = false;
  std::optional<art::Sauce> sauce;  // art only, when the file has a record
};

// Throws io::Error: exit 2 for a file that cannot be read or a program the harness stops,
// exit 1 for art whose SAUCE record is cut short.
Input load_input(const std::string& path, const timeline::ClockOptions& clock);

}  // namespace cli
