// The SAUCE record that art editors append to a file: a SUB byte (1Ah) ends the art, then an
// optional comment block ("COMNT" and 64-byte lines), then the 128-byte record "SAUCE00".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "art/picture.h"

namespace art {

inline constexpr std::size_t kSauceRecordSize = 128;
inline constexpr std::size_t kCommentLineSize = 64;

struct SauceSplit {
  std::span<const std::uint8_t> art;  // the bytes a console should see: up to the first SUB
  std::optional<Sauce> sauce;
};

// Splits a file into its art and its SAUCE record. Throws ArtError naming `name` when a
// record is there but cut short, or names comment lines that are missing.
SauceSplit split_sauce(std::span<const std::uint8_t> file, const std::string& name);

}  // namespace art

namespace art {

// What ends an art file that carries `sauce`: the SUB, the comment block when there are
// comments, and the record. Text longer than its field is cut; split_sauce() reads it back.
std::vector<std::uint8_t> sauce_trailer(const Sauce& sauce);

}  // namespace art
