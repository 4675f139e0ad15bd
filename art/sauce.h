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
// The data type of character art (ANSi, ASCII, ANSiMation): its width, flags and font name
// mean what follows.
inline constexpr std::uint8_t kCharacterData = 1;
// The SAUCE data type of an executable, such as the INTRO.EXE that ansintro build writes.
inline constexpr std::uint8_t kExecutableData = 8;

// The flags byte of character art (ANSi, ASCII, binary text): bit 0 asks for iCE colour (bit 7
// of an attribute a bright background, not blink); bits 1-2 the letter spacing (01b 8 pixels,
// 10b 9 pixels); bits 3-4 the aspect ratio (01b stretched as on a 4:3 screen, 10b square pixels).
inline constexpr std::uint8_t kIceColourFlag = 0x01;
inline constexpr int kLetterSpacingShift = 1;
inline constexpr int kAspectShift = 3;
inline constexpr std::uint8_t kTwoBits = 0x03;
inline constexpr std::uint8_t kEightPixelSpacing = 1, kNinePixelSpacing = 2;
inline constexpr std::uint8_t kStretchedAspect = 1, kSquareAspect = 2;

inline bool asks_for_ice_colours(const Sauce& sauce) { return (sauce.flags & kIceColourFlag) != 0; }
inline std::uint8_t letter_spacing(const Sauce& sauce) { return static_cast<std::uint8_t>((sauce.flags >> kLetterSpacingShift) & kTwoBits); }
inline std::uint8_t aspect_ratio(const Sauce& sauce) { return static_cast<std::uint8_t>((sauce.flags >> kAspectShift) & kTwoBits); }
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

// The SAUCE record at the very end of any file, such as an executable whose first SUB may
// stand anywhere in its code: the last 128 bytes when they start "SAUCE00", and the comment
// block before them that the record names. Nothing when the file does not end in a record.
// Throws ArtError naming `name` when the record names comment lines that are missing.
std::optional<Sauce> sauce_at_end(std::span<const std::uint8_t> file, const std::string& name);

// What ends an art file that carries `sauce`: the SUB, the comment block when there are
// comments, and the record. Text longer than its field is cut; split_sauce() reads it back.
std::vector<std::uint8_t> sauce_trailer(const Sauce& sauce);

}  // namespace art
