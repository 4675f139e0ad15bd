// The page's WebAssembly: the run carried in the page, played back by the same console model
// and playback code as the terminal player, drawn by the same rasteriser as `render`. The page's
// script hands in the unpacked data, asks for moments, and copies the RGBA pixels to its canvas.
// Compiled by em++ only (see web/CMakeLists.txt).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "pc/vga_palette.h"
#include "render/canvas_raster.h"
#include "render/raster.h"
#include "timeline/playback.h"
#include "timeline/recording.h"
#include "web/inflate.h"
#include "web/page_data.h"

namespace {

struct Page {
  web::PageData data;
  timeline::Playback playback;
  render::Image image;
  std::vector<std::uint8_t> rgba;
  // What the pixels show, so an unchanged moment is not drawn again.
  std::size_t drawn_bytes = std::numeric_limits<std::size_t>::max();
  std::size_t drawn_palette = 0;
  bool drawn_text = false;
  bool drawn_nine = false;
  std::vector<std::uint8_t> piece_rgba;  // an art file's whole piece
  int piece_width = 0, piece_height = 0;
};

// The packed block can unpack to at most this much: far more than any run holds.
constexpr std::size_t kMaxUnpacked = 256u << 20;

std::vector<std::uint8_t> input;  // the block, packed, written by the script
std::unique_ptr<Page> page;       // the Playback points into its data: never moved

// `image` in RGBA through the text colours of `dac`.
void to_rgba(const render::Image& image, const pc::Dac& dac, std::vector<std::uint8_t>& rgba) {
  const render::Palette palette = pc::text_colours(dac);
  rgba.resize(image.pixels.size() * 4);
  std::uint8_t* out = rgba.data();
  for (const std::uint8_t colour : image.pixels) {
    const render::Rgb& rgb = palette[colour];
    *out++ = rgb.r;
    *out++ = rgb.g;
    *out++ = rgb.b;
    *out++ = 0xFF;
  }
}

void restart() {
  page->playback = timeline::start_playback(page->data.recording);
  page->drawn_bytes = std::numeric_limits<std::size_t>::max();
}

// The cells the page draws: the font's height, iCE colour as the run asks, 8- or 9-pixel
// columns as the reader chooses; the page stretches in CSS, so never here.
render::RasterOptions cells_of(bool nine) {
  render::RasterOptions cells = page->data.opens_with;
  cells.nine_pixel_columns = nine;
  cells.aspect = false;
  cells.ice_colours = page->data.recording.ice_colours;
  return cells;
}

}  // namespace

extern "C" {

// Room for the block in zlib's format; the script decodes the page's base64 into it, then calls
// page_open.
EMSCRIPTEN_KEEPALIVE std::uint8_t* page_input(std::size_t size) {
  input.assign(size, 0);
  return input.data();
}

// 1 when the block unpacks whole and the page is ready to play from 0 s.
EMSCRIPTEN_KEEPALIVE int page_open() {
  const std::optional<std::vector<std::uint8_t>> unpacked = web::inflate_zlib(input, kMaxUnpacked);
  std::vector<std::uint8_t>().swap(input);
  if (!unpacked) return 0;
  std::optional<web::PageData> data = web::decode_page_data(*unpacked);
  if (!data) return 0;
  page = std::make_unique<Page>();
  page->data = std::move(*data);
  restart();
  return 1;
}

// The console's speed; the start screen and the fade keep their times, as with --cps. The
// console stays at the byte it had reached: returns the moment that shows it at the new speed,
// or -1 (nothing changed) for a speed at which the run would last beyond counting.
EMSCRIPTEN_KEEPALIVE double page_set_speed(double bytes_per_second) {
  timeline::Recording& recording = page->data.recording;
  if (!(bytes_per_second > 0) || !std::isfinite(bytes_per_second) ||
      !std::isfinite(recording.stream_start + static_cast<double>(recording.output.size()) / bytes_per_second))
    return -1;  // would throw, or never end: checked first
  const double at = page->playback.time;
  const std::size_t bytes_fed = page->playback.bytes_fed;
  recording.bytes_per_second = bytes_per_second;
  restart();
  return timeline::moment_keeping_place(recording, at, bytes_fed);
}

EMSCRIPTEN_KEEPALIVE double page_speed() { return page->data.recording.bytes_per_second; }
EMSCRIPTEN_KEEPALIVE double page_duration() { return page->data.recording.duration(); }

// Shows the run at `seconds` (past the end: the end). Backwards, the console is replayed from the
// start: 64 KB of stream take well under a millisecond.
EMSCRIPTEN_KEEPALIVE void page_seek(double seconds) {
  const double t = std::clamp(seconds, 0.0, page->data.recording.duration());
  if (t < page->playback.time) restart();
  timeline::advance_to(page->playback, t);
}

EMSCRIPTEN_KEEPALIVE double page_bytes_shown() { return static_cast<double>(page->playback.bytes_fed); }
EMSCRIPTEN_KEEPALIVE double page_bytes_total() { return static_cast<double>(page->data.recording.output.size()); }

// Draws the moment into the RGBA buffer with 8- or 9-pixel columns. Returns 1 when the pixels
// changed since the last call, 0 when they already show it.
EMSCRIPTEN_KEEPALIVE int page_draw(int nine_pixel_columns) {
  const timeline::Playback& p = page->playback;
  const bool nine = nine_pixel_columns != 0;
  if (p.bytes_fed == page->drawn_bytes && p.palette_index == page->drawn_palette &&
      p.now.text_visible == page->drawn_text && nine == page->drawn_nine)
    return 0;
  render::rasterize(timeline::visible_screen(p), page->data.glyphs, cells_of(nine), page->image);
  to_rgba(page->image, p.now.dac, page->rgba);
  page->drawn_bytes = p.bytes_fed;
  page->drawn_palette = p.palette_index;
  page->drawn_text = p.now.text_visible;
  page->drawn_nine = nine;
  return 1;
}

// An art file's whole piece at its full height, with 8- or 9-pixel columns, in the colours it
// starts in; 0 for a program's page.
EMSCRIPTEN_KEEPALIVE int page_draw_piece(int nine_pixel_columns) {
  const web::PageData& data = page->data;
  if (data.piece.empty()) return 0;
  const render::Image image =
      render::rasterize_rows(data.piece, data.piece_columns, data.glyphs, cells_of(nine_pixel_columns != 0));
  to_rgba(image, data.recording.palette.front().dac, page->piece_rgba);
  page->piece_width = image.width;
  page->piece_height = image.height;
  return 1;
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* page_piece_pixels() { return page->piece_rgba.data(); }
EMSCRIPTEN_KEEPALIVE int page_piece_width() { return page->piece_width; }
EMSCRIPTEN_KEEPALIVE int page_piece_height() { return page->piece_height; }

// The look the page opens in when its address names none: 1 for 9-pixel columns, 2 for the aspect.
EMSCRIPTEN_KEEPALIVE int page_opening_look() {
  const render::RasterOptions& look = page->data.opens_with;
  return (look.nine_pixel_columns ? 1 : 0) | (look.aspect ? 2 : 0);
}

// How much taller the 4:3 aspect shows a row; the page stretches its canvas by this in CSS.
EMSCRIPTEN_KEEPALIVE double page_aspect_stretch() { return page->data.opens_with.aspect_stretch; }

EMSCRIPTEN_KEEPALIVE const std::uint8_t* page_pixels() { return page->rgba.data(); }
EMSCRIPTEN_KEEPALIVE int page_width() { return page->image.width; }
EMSCRIPTEN_KEEPALIVE int page_height() { return page->image.height; }

// The --baud menu and the default speed, as ansintro knows them.
EMSCRIPTEN_KEEPALIVE int page_baud_count() { return static_cast<int>(page->data.baud_rates.size()); }
EMSCRIPTEN_KEEPALIVE int page_baud(int i) { return page->data.baud_rates.at(static_cast<std::size_t>(i)); }
EMSCRIPTEN_KEEPALIVE double page_bits_per_byte() { return page->data.bits_per_byte; }
EMSCRIPTEN_KEEPALIVE double page_default_speed() { return page->data.default_bytes_per_second; }
EMSCRIPTEN_KEEPALIVE double page_skip_seconds() { return page->data.skip_seconds; }

// 1 for an art file's page (the art console, one credit, the file itself to save).
EMSCRIPTEN_KEEPALIVE int page_is_art() { return page->data.recording.profile == console::Profile::art ? 1 : 0; }

// Credits: picture i's title (field 0), author (1) or group (2), UTF-8 ending in a zero byte.
EMSCRIPTEN_KEEPALIVE int page_credit_count() { return static_cast<int>(page->data.credits.size()); }
EMSCRIPTEN_KEEPALIVE const char* page_credit(int i, int field) {
  const web::Credit& c = page->data.credits.at(static_cast<std::size_t>(i));
  return (field == 0 ? c.title : field == 1 ? c.author : c.group).c_str();
}

// The DOS program, for the page's download link.
EMSCRIPTEN_KEEPALIVE const char* page_exe_name() { return page->data.exe_name.c_str(); }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* page_exe() { return page->data.exe.data(); }
EMSCRIPTEN_KEEPALIVE int page_exe_size() { return static_cast<int>(page->data.exe.size()); }

}  // extern "C"
