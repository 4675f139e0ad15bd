// The keys the player answers while it plays, read from the bytes a terminal sends: plain
// characters, and the escape sequences of the arrow and End keys in both of the forms
// terminals use (ESC [ C and, in application cursor mode, ESC O C).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace player {

// How far the arrow keys skip, on or back.
inline constexpr int kSkipSeconds = 5;

enum class Key : std::uint8_t {
  quit,     // q
  pause,    // space: pause, or go on
  forward,  // right arrow: 5 s on
  back,     // left arrow: 5 s back
  end,      // Enter or End: to the end
  faster,   // +: the next speed up the baud menu
  slower,   // -: the next speed down
  help,     // ?: show the keys
  other,    // any other key (it closes the keys panel)
};

// Turns bytes into keys. A sequence cut between two reads is finished by the next one; a
// lone ESC (the Escape key) followed by anything but [ or O counts as a key of its own.
struct KeyReader {
  std::string pending;  // the start of an escape sequence
};
void read_keys(KeyReader& reader, std::string_view bytes, std::vector<Key>& keys);

}  // namespace player
