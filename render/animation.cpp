#include "render/animation.h"

#include <cmath>

#include "player/cp437.h"
#include "player/vga_palette.h"
#include "render/gif_writer.h"
#include "render/png_writer.h"
#include "render/vga_font.h"

namespace render {

Look vga_look(const RasterOptions& raster) { return vga_look(raster, default_font_path()); }

Look vga_look(const RasterOptions& raster, const std::string& font_path) {
  Look look;
  look.glyphs = load_cp437_glyphs(font_path, player::kCp437);
  look.raster = raster;
  return look;
}

Palette palette_of(const emu::Dac& dac) {
  Palette palette;
  for (int colour = 0; colour < 16; ++colour) palette[colour] = player::rgb_of_colour(dac, colour);
  return palette;
}

std::vector<std::uint8_t> render_png(const player::Recording& recording, double seconds, const Look& look) {
  player::Playback playback = player::start_playback(recording);
  player::advance_to(playback, std::min(seconds, recording.duration()));
  Image image;
  rasterize(player::visible_screen(playback), look.glyphs, look.raster, image);
  return encode_png(image, palette_of(playback.now.dac));
}

std::vector<std::uint8_t> render_gif(const player::Recording& recording, const GifOptions& options, const Look& look,
                                     const std::function<void(double)>& progress) {
  std::vector<std::uint8_t> bytes;
  GifMovie movie(bytes, options.loop);
  player::Playback playback = player::start_playback(recording);
  const double end = recording.duration();
  Image image;
  console::Screen drawn{};
  Palette drawn_palette{};
  bool first = true;
  // Sample k shows the run at k / fps; a last sample shows the end itself.
  for (long k = 0;; ++k) {
    double t = static_cast<double>(k) / options.frames_per_second;
    const bool last = t >= end;
    if (last) t = end;
    player::advance_to(playback, t);
    const console::Screen& screen = player::visible_screen(playback);
    Palette palette = palette_of(playback.now.dac);
    if (first || screen != drawn || palette != drawn_palette) {
      rasterize(screen, look.glyphs, look.raster, image);
      movie.add(image, palette, t);
      drawn = screen;
      drawn_palette = palette;
      first = false;
    }
    if (progress) progress(end > 0 ? t / end : 1.0);
    if (last) break;
  }
  movie.finish(end + options.hold_seconds);
  return bytes;
}

}  // namespace render
