// Encodes an image of text colour numbers as a 16-colour palette PNG with libpng.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "render/raster.h"

namespace render {

// A picture could not be encoded; what() says why.
struct EncodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The PNG file's bytes. Throws EncodeError.
std::vector<std::uint8_t> encode_png(const Image& image, const Palette& palette);

}  // namespace render
