// A piece of art at its full height as one PNG, as art viewers show it.
#pragma once

#include <cstdint>
#include <vector>

#include "render/canvas.h"
#include "render/animation.h"

namespace render {

// Every row of the canvas, `canvas.columns` wide, in the look's cells (the ninth pixel column
// and the 4:3 stretch included). Throws io::Error when libpng cannot encode it.
std::vector<std::uint8_t> render_canvas_png(const Canvas& canvas, const Look& look, const Palette& palette);

}  // namespace render
