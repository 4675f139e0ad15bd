/*
 * Encodes pictures as GIF frames, each written one step late, because its delay is known only when
 * a different picture follows. add keeps the newest picture in current_; when its time is over,
 * write_pending compares it with shown_, the picture already written, and write_frame encodes the
 * rectangle that differs. finish writes the last picture and the GIF's end, so it must be the last
 * call. giflib only appends to formed_, and drain empties that into the sink after giflib has
 * returned.
 */
#include "render/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "io/error.h"

namespace render {
namespace {

constexpr int kTransparent = 16;  // colour table entries 0-15 are the text colours
// Sixteen colours and the transparent entry make 17, and the next power of two is 32.
constexpr int kTableSize = 32;    // a GIF colour table holds a power of two entries
// A frame's delay is a 16-bit field, so one frame lasts at most 655.35 seconds.
constexpr long kMaxDelayCs = 65535;

long centiseconds(double seconds) { return std::lround(seconds * 100.0); }

// giflib's output function: it only gathers, so that nothing can throw inside giflib.
int append_bytes(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + length);
  return length;
}

ColorMapObject* colour_map(const Palette& palette) {
  GifColorType colours[kTableSize] = {};
  for (int i = 0; i < 16; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
  return GifMakeMapObject(kTableSize, colours);
}

bool same_picture(const Image& a, const Palette& pa, const Image& b, const Palette& pb) {
  return pa == pb && a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

}  // namespace

GifMovie::GifMovie(ByteSink sink, bool loop) : sink_(std::move(sink)), loop_(loop) {}

GifMovie::GifMovie(std::vector<std::uint8_t>& out, bool loop)
    : GifMovie([&out](std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); },
               loop) {}

void GifMovie::drain() {
  if (formed_.empty()) return;
  sink_(formed_);
  formed_.clear();
}

GifMovie::~GifMovie() {
  // gif_ is still set here only when finish did not get as far as closing. Closing frees giflib's
  // state; the bytes it adds to formed_ are not sent on.
  if (gif_ != nullptr) {
    int error = 0;
    EGifCloseFile(gif_, &error);
  }
}

void GifMovie::fail(const char* what, int code) {
  throw io::file_problem({}, std::string("cannot encode the GIF (") + what + "): " + GifErrorString(code));
}

void GifMovie::open(const Picture& first) {
  int error = 0;
  gif_ = EGifOpen(&formed_, append_bytes, &error);
  if (gif_ == nullptr) fail("open", error);
  // Selects GIF89a, the version that has the extension blocks used for looping, delays and
  // transparency.
  EGifSetGifVersion(gif_, true);
  global_palette_ = first.palette;
  ColorMapObject* map = colour_map(global_palette_);
  int status = EGifPutScreenDesc(gif_, first.image.width, first.image.height, 8, 0, map);
  // giflib has made its own copy of the map, so this one is freed before the status is looked at,
  // and a failure does not leak it.
  GifFreeMapObject(map);
  if (status == GIF_ERROR) fail("screen descriptor", gif_->Error);
  if (loop_) {
    static const GifByteType kNetscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kForever[] = {1, 0, 0};  // sub-block 1, loop count 0: forever
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, sizeof kNetscape, kNetscape) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, sizeof kForever, kForever) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif_) == GIF_ERROR)
      fail("loop extension", gif_->Error);
  }
}

void GifMovie::add(const Image& image, const Palette& palette, double seconds) {
  // Times are rounded before they are subtracted, so rounding errors do not pile up: pictures at
  // 0, 0.034 and 0.067 s start at 0, 3 and 7, giving delays of 3 and 4. A time earlier than the
  // current start is raised to it.
  long start = std::max(centiseconds(seconds), current_ ? current_start_cs_ : 0L);
  if (!current_) {
    current_ = Picture{image, palette};
    current_start_cs_ = 0;
    return;
  }
  if (same_picture(current_->image, current_->palette, image, palette)) return;
  // Within one centisecond only the last picture can be seen: it replaces the one before.
  if (start > current_start_cs_) {
    // Must come before current_ is overwritten below, since it writes the picture held there.
    write_pending(start - current_start_cs_);
    current_start_cs_ = start;
  }
  current_->image = image;
  current_->palette = palette;
}

void GifMovie::finish(double end_seconds) {
  if (!current_) throw io::file_problem({}, "cannot encode the GIF: no picture");
  write_pending(std::max(0L, centiseconds(end_seconds) - current_start_cs_));
  int error = 0;
  int status = EGifCloseFile(gif_, &error);
  // Cleared before the status check, so that the destructor does not close the same handle again
  // when fail throws.
  gif_ = nullptr;
  if (status == GIF_ERROR) fail("close", error);
  drain();
}

// Writes current_ with its delay and makes it shown_. Every picture must have the first one's
// size, as both buffers are walked with one width, and pixel values must be 0-15 to index the
// table below.
void GifMovie::write_pending(long delay_cs) {
  const Picture& next = *current_;
  const int width = next.image.width;
  const int height = next.image.height;
  if (!shown_) {
    open(next);
    write_frame(0, 0, width, height, next.image.pixels.data(), next.palette, delay_cs);
    shown_ = next;
    return drain();
  }
  // A pixel changed when the colour it shows changed: its colour number, or that number's
  // colour in the palette.
  bool same[16][16];
  // Comparing colours rather than numbers matters when the palette changes: a pixel keeping its
  // number is still redrawn if that colour changed, and one going from 3 to 5 is left alone if
  // both show the same colour.
  for (int a = 0; a < 16; ++a)
    for (int b = 0; b < 16; ++b) same[a][b] = shown_->palette[a] == next.palette[b];
  const std::uint8_t* before = shown_->image.pixels.data();
  const std::uint8_t* after = next.image.pixels.data();
  // The box starts inside out, so the first changed row sets all its sides; bottom stays -1 when
  // nothing changed.
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* b = before + static_cast<std::size_t>(y) * width;
    const std::uint8_t* a = after + static_cast<std::size_t>(y) * width;
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x)
      if (!same[b[x]][a[x]]) {
        if (first < 0) first = x;
        last = x;
      }
    if (first < 0) continue;
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = y;
  }
  if (bottom < 0) {  // changed and changed back: a transparent pixel holds the time
    left = right = top = bottom = 0;
  }
  const int w = right - left + 1;
  const int h = bottom - top + 1;
  frame_pixels_.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const std::size_t row = static_cast<std::size_t>(top + y) * width + left;
    for (int x = 0; x < w; ++x) {
      std::uint8_t b = before[row + x], a = after[row + x];
      frame_pixels_[static_cast<std::size_t>(y) * w + x] = same[b][a] ? kTransparent : a;
    }
  }
  write_frame(left, top, w, h, frame_pixels_.data(), next.palette, delay_cs);
  shown_ = next;
  drain();
}

void GifMovie::write_frame(int left, int top, int width, int height, const std::uint8_t* pixels,
                           const Palette& palette, long delay_cs) {
  long first_delay = std::min(delay_cs, kMaxDelayCs);
  GraphicsControlBlock control{};
  // The frame stays on screen when its time is up, which is what lets the next frame's transparent
  // pixels show it.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = static_cast<int>(first_delay);
  control.TransparentColor = kTransparent;
  GifByteType extension[4];
  std::size_t length = EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR)
    fail("frame timing", gif_->Error);
  // A null map makes the frame use the global table, which holds the first picture's palette; only
  // frames with another palette carry their own.
  ColorMapObject* map = palette == global_palette_ ? nullptr : colour_map(palette);
  // giflib forgets, without freeing, the previous frame's local colour table when a frame
  // has none; free it here first.
  if (map == nullptr && gif_->Image.ColorMap != nullptr) {
    GifFreeMapObject(gif_->Image.ColorMap);
    gif_->Image.ColorMap = nullptr;
  }
  int status = EGifPutImageDesc(gif_, left, top, width, height, false, map);
  if (map != nullptr) GifFreeMapObject(map);
  if (status == GIF_ERROR) fail("frame", gif_->Error);
  for (int y = 0; y < height; ++y)
    if (EGifPutLine(gif_, const_cast<GifPixelType*>(pixels + static_cast<std::size_t>(y) * width), width) ==
        GIF_ERROR)
      fail("pixels", gif_->Error);
  ++frames_written_;
  // A delay longer than one frame can hold goes on in transparent one-pixel frames.
  // EGifPutLine masks the pixels it is given in place, so the pixel must be writable.
  if (delay_cs > kMaxDelayCs) {
    std::uint8_t clear = kTransparent;
    // A delay of 150000 becomes frames of 65535, 65535 and 18930, each counted in frames_written_.
    write_frame(0, 0, 1, 1, &clear, palette, delay_cs - kMaxDelayCs);
  }
}

}  // namespace render
