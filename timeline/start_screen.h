// The screen a run starts from: what DOS leaves when the program's name was typed at the
// prompt. The fade darkens it before the program sets the text mode and writes its stream.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace timeline {

inline constexpr std::string_view kDefaultCommandLine = "C:\\>INTRO";

struct StartScreen {
  console::Screen screen;
  console::Position cursor;
};

// A blank mode 3 screen with `command_line` on row 1 (cut at 80 columns) and the cursor at
// the start of row 2.
StartScreen dos_prompt(std::string_view command_line = kDefaultCommandLine);

// "C:\>INTRO" for .../INTRO.EXE: what DOS shows when the program was typed at the prompt.
std::string command_line_of(const std::string& exe_path);

}  // namespace timeline
