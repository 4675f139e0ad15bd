// What a screen stream may hold, for everything that forms, stores, runs or checks one: the
// encoder, the executable's linker, the harness's DOS and the stream check.
// docs/stream-format.md tells why each rule is there.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "io/number_text.h"
#include "pc/dos.h"

namespace console {

// DOS's end mark for function 09h (pc/dos.h) follows the stream's last byte and never stands
// inside.
using pc::kEndMark;

// 7Fh is a control byte to many consoles, so a stream never holds it as a glyph.
inline constexpr std::uint8_t kDeleteGlyph = 0x7F;

// Bytes below 20h are controls to the console (CR and LF move the cursor, 07h beeps, 08h steps
// back), so a stream never writes one as a glyph; art read by art tools may show them.
inline constexpr std::uint8_t kFirstGlyph = 0x20;

// ESC[255D moves left far enough to reach column 1 from any column: the stream's column-1 move.
inline constexpr int kColumnOneMove = 255;

// The stream alone is at most 65,535 bytes, so that it and its one-byte end mark fill at most
// one 64 KiB segment.
inline constexpr std::size_t kMaxStreamBytes = 65535;

// The size limit as a message says it, for a stream of `bytes` bytes: "70,000 bytes, 4,465
// over the limit of 65,535 (...)". Empty when the stream fits.
inline std::string stream_size_problem(std::size_t bytes) {
  if (bytes <= kMaxStreamBytes) return {};
  return io::grouped(bytes) + " bytes, " + io::grouped(bytes - kMaxStreamBytes) + " over the limit of " +
         io::grouped(kMaxStreamBytes) + " (stream and end mark share one 64 KiB segment)";
}

// Where the first end mark stands in `stream`, or stream.size() when it holds none.
inline std::size_t end_mark_offset(std::span<const std::uint8_t> stream) {
  return static_cast<std::size_t>(std::find(stream.begin(), stream.end(), kEndMark) - stream.begin());
}

// A stream line holds at most 66 bytes up to its line break's ESC[A or CR (the line limit, which
// the room check keeps), and at most 69 in all, CR LF not counted: the ESC[A a line break may
// add after the limit is reached.
inline constexpr int kLineLimit = 66;
inline constexpr int kMaxLineBytes = 69;

}  // namespace console
