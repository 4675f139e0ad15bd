// INTRO.EXE = the assembled program (MZ header, start-up code, fade) + the stream + end mark;
// the stack is memory past the stream's segment, asked for in the header, not bytes in the file.
// The program is assembled once by NASM with an empty stream and compiled into ansintro, so
// `ansintro build` needs no assembler at run time.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/stream_rules.h"
#include "io/error.h"

namespace stream {

// The linker's limits are the stream's own rules.
using console::kEndMark;
using console::kMaxStreamBytes;

// A stream that cannot go into the executable, or a file that is not one made here (exit 1).
// The message names no file: the caller knows which it was (io::Error::in_file).
struct ExecutableError : io::Error {
  explicit ExecutableError(std::string rule) : io::Error(io::kExitRuleBroken, {}, std::move(rule)) {}
};

// INTRO.EXE as assembled with an empty stream.
std::span<const std::uint8_t> program_template();

// The first byte of metadata after the load image: SUB, as a SAUCE trailer begins.
inline constexpr std::uint8_t kTrailerStart = 0x1A;

// Checks the stream (no 24h byte, at most 65,535 bytes; the message names the offset or the
// excess) and returns the complete executable: the load image (header, program, stream, end
// mark), then `trailer`, such as a SAUCE record (art/sauce.h), which starts with SUB. The
// header's size counts only the image, so DOS never loads the trailer. Throws ExecutableError.
std::vector<std::uint8_t> link_executable(std::span<const std::uint8_t> stream,
                                          std::span<const std::uint8_t> trailer = {});

// The bytes of an MZ file that DOS loads, as its header's size gives them (the whole file when
// the header's size is impossible).
std::span<const std::uint8_t> load_image(std::span<const std::uint8_t> exe);

// The stream stored in an executable made by link_executable (without its end mark).
// Throws ExecutableError when the file is not such an executable.
std::vector<std::uint8_t> stream_of_executable(std::span<const std::uint8_t> exe);

}  // namespace stream
