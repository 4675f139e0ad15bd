// The two pictures of the intro, stream/logo.ans and stream/board.ans, compiled into ansintro.
#pragma once

#include <cstdint>
#include <span>

namespace stream {

std::span<const std::uint8_t> builtin_logo();   // the art file's bytes, SAUCE record included
std::span<const std::uint8_t> builtin_board();

}  // namespace stream
