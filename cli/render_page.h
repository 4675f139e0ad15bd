// `ansintro render -o x.html`: the run, the font, the speed menu, the pictures' credits and the
// program (or the art file) itself gathered into one web page (web/page_writer.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "art/picture.h"
#include "timeline/recording.h"
#include "render/animation.h"

namespace cli {

// Pictures whose SAUCE credits stand in for those an executable carries; empty: the EXE's own.
struct PageCredits {
  std::string logo_path, board_path;
};

// The credits of an executable's pictures: the ones its SAUCE record names (ansintro build
// appends one), each replaced by the SAUCE of the --logo or --board file when one is named,
// dated as the record is. A program without a record names none. Throws io::Error (exit 2)
// for a file named for its credit that cannot be read.
struct ExeCredits {
  std::optional<art::Sauce> logo, board;  // title, author, group and date, in CP437
};
ExeCredits exe_credits(std::span<const std::uint8_t> exe, const std::string& exe_path, const PageCredits& overrides);

// The page's bytes. Throws io::Error (exit 2).
std::vector<std::uint8_t> render_page(const timeline::Recording& recording, std::span<const std::uint8_t> exe,
                                      const std::string& exe_path, const render::Look& look,
                                      const PageCredits& credits);

// An art file's page: the piece as it arrives at the console speed, its SAUCE credit, the whole
// piece at its full height below, and the file itself to save. Throws io::Error (exit 2).
std::vector<std::uint8_t> render_art_page(const timeline::Recording& recording, std::span<const std::uint8_t> file,
                                          const std::string& path, const render::Look& look,
                                          const std::optional<art::Sauce>& sauce);

}  // namespace cli
