// Pictures of a recorded run: one moment as a PNG, the whole run as an animated GIF.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "pc/dac.h"
#include "render/font.h"
#include "render/raster.h"
#include "render/vga_font.h"
#include "timeline/recording.h"

namespace render {

// How the screen is drawn: the glyph of each CP437 byte and the cell geometry.
struct Look {
  std::array<Glyph, 256> glyphs{};
  RasterOptions raster;
};

// The VGA font (vga_font.h: the ROM font of fonts-pc, else console-data's), each CP437 byte
// through the font's Unicode map. Throws io::Error (exit 2) when no font can be read, saying
// where the fonts come from.
Look vga_look(const RasterOptions& raster);
// The same with the font in `font_path`.
Look vga_look(const RasterOptions& raster, const std::string& font_path);
// One of the faces an art file may name (vga_font.h): its glyphs, height and stretch; a face 9
// pixels wide draws the ninth column. The VGA face is vga_look's, console-data's font standing
// in when fonts-pc is missing. Throws io::Error (exit 2) when the face's file cannot be read.
Look face_look(const FontFace& face, RasterOptions raster);

// The screen at `seconds` into the run (past the end: the end), as a PNG. Throws io::Error.
std::vector<std::uint8_t> render_png(const timeline::Recording& recording, double seconds, const Look& look);

struct GifOptions {
  double frames_per_second = 10;
  bool loop = false;        // repeat forever instead of stopping on the last screen
  double hold_seconds = 0;  // extra time on the last screen, after the run's end
};

// The whole run, sampled at the frame rate and once more at its end, its bytes sent to `sink`
// frame by frame as they are encoded. `progress` (may be empty) is told the fraction done.
// Throws io::Error, or what the sink throws.
void write_gif(const timeline::Recording& recording, const GifOptions& options, const Look& look,
               const std::function<void(std::span<const std::uint8_t>)>& sink,
               const std::function<void(double)>& progress = {});
// The same, whole in memory.
std::vector<std::uint8_t> render_gif(const timeline::Recording& recording, const GifOptions& options, const Look& look,
                                     const std::function<void(double)>& progress = {});

// How much a movie of the run sampled at a frame rate would hold, known before any picture is
// drawn: the samples whose screen or colours differ from the sample before (each a frame at
// most), and the cells that changed in them, all of a screen whose colours changed (a frame's
// size grows with them).
struct MovieSize {
  long frames = 0;
  double changed_cells = 0;
};
MovieSize measure_movie(const timeline::Recording& recording, double frames_per_second);

}  // namespace render
