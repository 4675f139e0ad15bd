// Little-endian words in byte buffers, and the unit of real-mode memory: an 8086 segment counts
// paragraphs of 16 bytes. (An MZ header's fields and pages: pc/mz_header.h.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace io {

inline constexpr std::size_t kParagraphBytes = 16;
inline constexpr int kParagraphShift = 4;  // segment << 4 is the segment's address

// The 16-bit word stored low byte first at bytes[at].
constexpr std::uint16_t word_at(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Stores the low 16 bits of `value` at bytes[at], low byte first.
constexpr void put_word(std::span<std::uint8_t> bytes, std::size_t at, std::size_t value) {
  bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace io
