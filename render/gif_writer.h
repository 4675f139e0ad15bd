// Writes an animated GIF with giflib, one picture at a time. Each frame carries only the
// rectangle that changed since the picture before it, with unchanged pixels transparent over
// the frame left in place. Delays are in centiseconds, each frame's taken from the rounded
// times of its start and the next start, so that they add up to the rounded whole. The bytes
// go to their sink frame by frame, so a movie of any length holds about two pictures in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "render/png_writer.h"
#include "render/raster.h"

struct GifFileType;

namespace render {

// Where bytes go as they are formed; it may throw (a full disk), never into giflib.
using ByteSink = std::function<void(std::span<const std::uint8_t>)>;

class GifMovie {
 public:
  // The GIF's bytes go to `sink`, each frame's as soon as it is encoded. `loop`: repeat
  // forever instead of playing once.
  GifMovie(ByteSink sink, bool loop);
  // The GIF's bytes are appended to `out`.
  GifMovie(std::vector<std::uint8_t>& out, bool loop);
  ~GifMovie();
  GifMovie(const GifMovie&) = delete;
  GifMovie& operator=(const GifMovie&) = delete;

  // The picture shown from `seconds` on (never earlier than the previous one). A picture the
  // same as the one before adds nothing. The first picture starts the GIF at 0.
  void add(const Image& image, const Palette& palette, double seconds);

  // The last picture stays until `end_seconds`; then the GIF is complete. Throws io::Error (exit 2) when giflib fails.
  void finish(double end_seconds);

  int frames_written() const { return frames_written_; }

 private:
  struct Picture {
    Image image;
    Palette palette{};
  };
  void open(const Picture& first);
  void write_pending(long delay_cs);
  void write_frame(int left, int top, int width, int height, const std::uint8_t* pixels, const Palette& palette,
                   long delay_cs);
  [[noreturn]] void fail(const char* what, int code);
  void drain();  // what giflib has formed, to the sink

  ByteSink sink_;
  std::vector<std::uint8_t> formed_;  // giflib's bytes not yet sent: at most about a frame's
  bool loop_;
  GifFileType* gif_ = nullptr;
  Palette global_palette_{};
  std::optional<Picture> shown_;    // what the viewer shows once every written frame is drawn
  std::optional<Picture> current_;  // the newest picture, not yet written
  long current_start_cs_ = 0;
  std::vector<std::uint8_t> frame_pixels_;
  int frames_written_ = 0;
};

}  // namespace render
