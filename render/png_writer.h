// Writes an image of text colour numbers as a 16-colour palette PNG with libpng.
#pragma once

#include <cstdio>
#include <string>

#include "render/output_file.h"
#include "render/raster.h"

namespace render {

// Writes to `out`; `name` is the file named in a message. Throws OutputError.
void write_png(std::FILE* out, const Image& image, const Palette& palette, const std::string& name);

}  // namespace render
