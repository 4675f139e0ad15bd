// What DOS fixes for the programs it runs, beside the PC's text mode: the harness serves it,
// and the stream rules (console/stream_rules.h) build on it.
#pragma once

#include <cstdint>

namespace pc {

// '$' ends a DOS function 09h string.
inline constexpr std::uint8_t kEndMark = 0x24;

}  // namespace pc
