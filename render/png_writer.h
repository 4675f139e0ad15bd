// Encodes an image of text colour numbers as a 16-colour palette PNG with libpng.
#pragma once

#include <cstdint>
#include <vector>

#include "render/raster.h"

namespace render {

// The PNG file's bytes. Throws io::Error (exit 2, no file named) when libpng cannot encode it.
std::vector<std::uint8_t> encode_png(const Image& image, const Palette& palette);

}  // namespace render
