#include "timeline/start_screen.h"

#include <algorithm>
#include <filesystem>

#include "io/ascii_case.h"

namespace timeline {

StartScreen dos_prompt(std::string_view command_line) {
  StartScreen start{{}, {2, 1}};  // a default Cell is a space in the default attribute
  const std::size_t length = std::min<std::size_t>(command_line.size(), console::kCols);
  for (std::size_t i = 0; i < length; ++i) start.screen[0][i].glyph = static_cast<std::uint8_t>(command_line[i]);
  return start;
}

std::string command_line_of(const std::string& exe_path) {
  return "C:\\>" + io::ascii_upper(std::filesystem::path(exe_path).stem().string());
}

}  // namespace timeline
