// The scene description: the eight phases of the animation, each as the encoder operations
// that form its bytes. Pictures -> operations here; operations -> bytes in the encoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "art/picture.h"
#include "stream/credit.h"
#include "stream/operation.h"
#include "stream/scene_geometry.h"

namespace stream {

inline constexpr std::uint32_t kDefaultSeed = 1994;

inline constexpr std::uint8_t kEraseAttribute = 0x08;  // dark grey spaces cover each scene
inline constexpr std::uint8_t kHoldAttribute = 0x00;   // black on black: the hold shows nothing
inline constexpr std::size_t kDrawSweep = 16;          // the scene 2 draw ends in a row-major run
inline constexpr std::size_t kEraseSweep = 48;         // so does its erase, a longer one

struct Phase {
  std::string name;
  std::vector<Operation> ops;
};

// The hold's passes across row 12 as the intro has them: 506 writes.
inline constexpr std::size_t kDefaultHoldPasses = 6;

// What an artist may change besides the pictures: the closing credit (the built-in one when
// unset) and how many passes the hold makes (they cycle through its six glyphs).
struct SceneOptions {
  std::optional<Credit> credit;
  std::size_t hold_passes = kDefaultHoldPasses;
};

// The eight phases in order: opening, scene 1 draw, scene 1 erase, scene 2 draw, hold,
// scene 2 erase, closing, end. The seed decides the two dissolve orders of scene 2. Throws
// art::ArtError when a picture breaks a rule of its scene (stream/picture_rules.h).
std::vector<Phase> scene_phases(const art::Picture& logo, const art::Picture& board,
                                std::uint32_t seed, const SceneOptions& options = {});

struct FormedStream {
  std::string bytes;
  std::vector<std::size_t> phase_ends;  // byte offset just past each phase
};

// Encodes the phases one after another with one encoder.
FormedStream encode_phases(std::span<const Phase> phases);

}  // namespace stream
