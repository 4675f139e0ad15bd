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

// Parses and checks the header; throws io::Error (exit 2) naming `name` and the problem.
MzFile parse_mz(std::span<const std::uint8_t> file, const std::string& name);

}  // namespace emu
