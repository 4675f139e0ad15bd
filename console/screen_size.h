// The text screen of mode 3: 25 rows of 80 cells. Its own header so that the harness, which
// lays out the screen in video memory, needs nothing else of the console model.
#pragma once

namespace console {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

}  // namespace console
