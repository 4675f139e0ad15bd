/*
 * Chooses by content between recording a program under the whole clock and showing art at the
 * console's speed.
 */
#include "cli/input.h"

#include "art/show.h"
#include "emu/mz.h"
#include "io/read_file.h"
#include "timeline/record.h"

namespace cli {

Input load_input(const std::string& path, const timeline::ClockOptions& clock) {
  const std::vector<std::uint8_t> file = io::read_file(path);
  if (emu::is_mz_executable(file)) {
    return {timeline::record(file, path, clock, timeline::dos_prompt(timeline::command_line_of(path))), false, {}};
  }
  // Art gets only the console speed; the CPU model plays no part.
  art::ArtShow show = art::show_art(file, path, clock.bytes_per_second);
  return {std::move(show.recording), true, std::move(show.sauce)};
}

}  // namespace cli
