/*
 * Replays a recorded run and turns what its screen shows into pictures: a PNG of one moment, a GIF
 * of the whole, or a count of what that GIF would hold. A look, built beforehand from a font,
 * supplies glyphs and geometry, while the screen and its colours come from a playback that is
 * moved forward in time. The GIF writer and the measuring share one sampling walk, so at the same
 * frame rate both see the same changes.
 */
#include "render/animation.h"

#include <algorithm>
#include <cmath>

#include "io/error.h"
#include "pc/cp437.h"
#include "pc/vga_palette.h"
#include "render/gif_writer.h"
#include "render/png_writer.h"
#include "render/vga_font.h"
#include "timeline/playback.h"

namespace render {

namespace {

// The same problem in the same file, with where the fonts come from.
io::Error font_problem(const FontError& e) {
  return io::file_problem(e.place().file, e.rule() + " (the fonts come with Debian's fonts-pc or console-data)");
}

// The look's geometry, with bit 7 read as the run asks.
RasterOptions raster_of(const timeline::Recording& recording, const Look& look) {
  // Works on a copy, so one look can serve recordings whose ice_colours differ; the recording's
  // value replaces the look's.
  RasterOptions raster = look.raster;
  raster.ice_colours = recording.ice_colours;
  return raster;
}

}  // namespace

Look vga_look(const RasterOptions& raster) {
  // Only the search for a font is guarded here; the overload called at the end converts its own
  // FontError.
  std::string path;
  try {
    path = default_font_path();
  } catch (const FontError& e) {
    throw font_problem(e);
  }
  return vga_look(raster, path);
}

Look vga_look(const RasterOptions& raster, const std::string& font_path) {
  Look look;
  try {
    look.glyphs = load_cp437_glyphs(font_path, pc::kCp437);
  } catch (const FontError& e) {
    throw font_problem(e);
  }
  look.raster = raster;
  return look;
}

Look face_look(const FontFace& face, RasterOptions raster) {
  raster.glyph_height = face.cell.height;
  raster.aspect_stretch = face.aspect_stretch;
  // This only switches the ninth column on: a caller who already asked for it keeps it with a
  // narrower face, whereas height and stretch are replaced by the face's.
  if (face.cell.width > kGlyphWidth) raster.nine_pixel_columns = true;
  if (std::string_view(face.path) == kVgaFace.path) return vga_look(raster);
  Look look;
  try {
    look.glyphs = truetype_cp437_glyphs(face.path, pc::kCp437, face.cell);
  } catch (const FontError& e) {
    throw font_problem(e);
  }
  look.raster = raster;
  return look;
}

std::vector<std::uint8_t> render_png(const timeline::Recording& recording, double seconds, const Look& look) {
  timeline::Playback playback = timeline::start_playback(recording);
  timeline::advance_to(playback, std::min(seconds, recording.duration()));
  Image image;
  rasterize(timeline::visible_screen(playback), look.glyphs, raster_of(recording, look), image);
  // The palette is read after the advance, so the colours belong to the same moment as the cells.
  return encode_png(image, pc::text_colours(playback.now.dac));
}

namespace {

// Walks the run at the frame rate: sample k shows it at k / fps, and a last sample shows the end
// itself. `on_change` is told each sample whose screen or colours differ from the last one told
// (the first always), with the cells it had before; `on_sample` every sample's time.
template <typename OnChange, typename OnSample>
void for_each_change(const timeline::Recording& recording, double frames_per_second, OnChange on_change,
                     OnSample on_sample) {
  timeline::Playback playback = timeline::start_playback(recording);
  const double end = recording.duration();
  console::Screen drawn{};
  Palette drawn_palette{};
  bool first = true;
  for (long k = 0;; ++k) {
    // Computed from k each time, so rounding errors do not add up. At 10 frames a second, a run of
    // 0.25 s is sampled at 0, 0.1, 0.2 and, as 0.3 lies past the end, 0.25. An empty run gets one
    // sample, at 0. The rate must be positive for t to climb to the end.
    double t = static_cast<double>(k) / frames_per_second;
    const bool last = t >= end;
    if (last) t = end;
    timeline::advance_to(playback, t);
    const console::Screen& screen = timeline::visible_screen(playback);
    const Palette palette = pc::text_colours(playback.now.dac);
    if (first || screen != drawn || palette != drawn_palette) {
      // Must come before the copies below, since the callback compares the new cells with those in
      // `drawn`.
      on_change(screen, palette, t, first ? nullptr : &drawn, palette != drawn_palette);
      drawn = screen;
      drawn_palette = palette;
      first = false;
    }
    on_sample(t);
    if (last) break;
  }
}

}  // namespace

void write_gif(const timeline::Recording& recording, const GifOptions& options, const Look& look,
               const std::function<void(std::span<const std::uint8_t>)>& sink,
               const std::function<void(double)>& progress) {
  GifMovie movie(sink, options.loop);
  const double end = recording.duration();
  const RasterOptions raster = raster_of(recording, look);
  Image image;
  for_each_change(
      recording, options.frames_per_second,
      [&](const console::Screen& screen, const Palette& palette, double t, const console::Screen*, bool) {
        rasterize(screen, look.glyphs, raster, image);
        // Frames are added with the time they appear, not a duration, and unchanged samples add
        // none.
        movie.add(image, palette, t);
      },
      [&](double t) {
        // A run of no length reports 1.0 instead of dividing by zero.
        if (progress) progress(end > 0 ? t / end : 1.0);
      });
  movie.finish(end + options.hold_seconds);
}

std::vector<std::uint8_t> render_gif(const timeline::Recording& recording, const GifOptions& options, const Look& look,
                                     const std::function<void(double)>& progress) {
  std::vector<std::uint8_t> bytes;
  write_gif(
      recording, options, look,
      [&bytes](std::span<const std::uint8_t> part) { bytes.insert(bytes.end(), part.begin(), part.end()); }, progress);
  return bytes;
}

MovieSize measure_movie(const timeline::Recording& recording, double frames_per_second) {
  MovieSize size;
  for_each_change(
      recording, frames_per_second,
      [&size](const console::Screen& screen, const Palette&, double, const console::Screen* before, bool recoloured) {
        ++size.frames;
        long changed = 0;
        for (int row = 0; row < console::kRows; ++row)
          for (int col = 0; col < console::kCols; ++col)
            changed += before == nullptr || recoloured || screen[row][col] != (*before)[row][col];
        size.changed_cells += static_cast<double>(changed);
      },
      [](double) {});
  return size;
}

}  // namespace render
