// The MZ executable format as DOS reads it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace emu {

struct Relocation {
  std::uint16_t offset, segment;  // of a word in the image, segment relative to the load segment
};

struct MzFile {
  std::uint16_t min_extra_paragraphs;
  std::uint16_t ss, sp, ip, cs;  // segments relative to the load segment
  std::span<const std::uint8_t> image;  // the load module: the file after the header
  std::vector<Relocation> relocations;
};

// True when the file starts with an executable's signature: "MZ", or "ZM", which DOS loads as
// well. This alone tells a program from any other file (a stream, ANSI art).
bool is_mz_executable(std::span<const std::uint8_t> file);

// Parses and checks the header; throws io::Error (exit 2) naming `name` and the problem.
MzFile parse_mz(std::span<const std::uint8_t> file, const std::string& name);

}  // namespace emu
