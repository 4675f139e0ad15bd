/*
 * Draws all the canvas's rows into one image, then encodes that image with the palette as PNG.
 */
#include "render/canvas_png.h"

#include "render/canvas_raster.h"
#include "render/png_writer.h"

namespace render {

std::vector<std::uint8_t> render_canvas_png(const Canvas& canvas, const Look& look, const Palette& palette) {
  return encode_png(rasterize_rows(canvas.rows, canvas.columns, look.glyphs, look.raster), palette);
}

}  // namespace render
