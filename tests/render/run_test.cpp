// Pictures of a whole run: an executable made from a stream runs in the harness, and the PNG
// and GIF of it are read back and compared with the font, the VGA's colours and the console
// model at the same moment.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "console/attribute.h"
#include "emu/machine.h"
#include "io/read_file.h"
#include "pc/cp437.h"
#include "pc/vga_palette.h"
#include "render/animation.h"
#include "render/vga_font.h"
#include "stream/executable.h"
#include "tests/render/decode.h"
#include "tests/support/shell.h"
#include "timeline/playback.h"
#include "timeline/record.h"

namespace {

using test_shell::write_file;

using render_test::RgbPicture;

// The VGA ROM font's glyph for a CP437 byte, read here from the font file, not through the renderer.
const render::Glyph& glyph_of(std::uint8_t byte) {
  static const std::array<render::Glyph, 256> glyphs =
      render::load_cp437_glyphs(render::kVgaRomFontPath, pc::kCp437);
  return glyphs[byte];
}

timeline::Recording record_stream(const std::string& text, double cps) {
  std::vector<std::uint8_t> stream(text.begin(), text.end());
  timeline::ClockOptions clock;
  clock.bytes_per_second = cps;
  return timeline::record(stream::link_executable(stream), "TEST.EXE", clock);
}

// Compares one cell of a picture with a glyph in two colours; says where the first pixel differs.
testing::AssertionResult cell_shows(const RgbPicture& picture, int row, int col, std::uint8_t byte, render::Rgb fg,
                                    render::Rgb bg) {
  const render::Glyph& glyph = glyph_of(byte);
  for (int line = 0; line < 16; ++line)
    for (int x = 0; x < 8; ++x) {
      render::Rgb want = (glyph[line] & (0x80 >> x)) ? fg : bg;
      render::Rgb got = picture.at((col - 1) * 8 + x, (row - 1) * 16 + line);
      if (!(got == want))
        return testing::AssertionFailure() << "cell (" << row << ", " << col << ") pixel " << x << "," << line
                                           << ": " << int(got.r) << "/" << int(got.g) << "/" << int(got.b);
    }
  return testing::AssertionSuccess();
}

// The VGA's colours after a mode set, as 8-bit RGB.
const render::Rgb kBlack{0, 0, 0}, kRed{170, 0, 0}, kGrey{170, 170, 170}, kBrightCyan{85, 255, 255},
    kBrown{170, 85, 0};

// The picture the console model and DAC give for a moment, drawn here cell by cell.
RgbPicture expected_at(const timeline::Recording& recording, double seconds) {
  timeline::Playback playback = timeline::start_playback(recording);
  timeline::advance_to(playback, seconds);
  const console::Screen& screen = timeline::visible_screen(playback);
  RgbPicture out;
  out.width = 640;
  out.height = 400;
  out.pixels.resize(640 * 400);
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 80; ++col) {
      const console::Cell& cell = screen[row][col];
      render::Rgb fg = pc::foreground_of(playback.now.dac, cell.attr);
      render::Rgb bg = pc::background_of(playback.now.dac, cell.attr);
      const render::Glyph& glyph = glyph_of(cell.glyph);
      for (int line = 0; line < 16; ++line)
        for (int x = 0; x < 8; ++x)
          out.pixels[static_cast<std::size_t>(row * 16 + line) * 640 + col * 8 + x] =
              (glyph[line] & (0x80 >> x)) ? fg : bg;
    }
  return out;
}

TEST(RenderPng, EndScreenShowsTheCreditInItsGlyphsAndColours) {
  // A credit on row 2 from column 19, as the intro leaves it: text in bright cyan, box and
  // block bytes in red on grey, then ⌂ (7Fh) and Æ (92h) in brown, and the cursor below.
  const std::string text = "Credit by A. Person";
  const std::string art = "\xC4\xDA\xBF\xB0\xDB\xDF";
  const std::string stream = "\x1b[2J\r\n\x1b[18C\x1b[0;1;36m" + text + "\x1b[0;31;47m" + art +
                             "\x1b[0;33m\x7f\x92\x1b[0m\r\n";
  const timeline::Recording recording = record_stream(stream, 1e6);
  const std::string path = render_test::temp_path(".png");
  write_file(path, render::render_png(recording, recording.duration(), render::vga_look({})));
  const RgbPicture picture = render_test::read_png(path);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 400);
  int col = 19;
  for (char c : text) EXPECT_TRUE(cell_shows(picture, 2, col++, static_cast<std::uint8_t>(c), kBrightCyan, kBlack));
  for (char c : art) EXPECT_TRUE(cell_shows(picture, 2, col++, static_cast<std::uint8_t>(c), kRed, kGrey));
  EXPECT_TRUE(cell_shows(picture, 2, col++, 0x7F, kBrown, kBlack));
  EXPECT_TRUE(cell_shows(picture, 2, col++, 0x92, kBrown, kBlack));
  // Everything else is black.
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) {
      bool credit = y >= 16 && y < 32 && x >= 18 * 8 && x < (col - 1) * 8;
      if (!credit) {
        ASSERT_EQ(picture.at(x, y), kBlack) << x << "," << y;
      }
    }
  // At the first instant the start screen stands in full colour, as the model has it.
  write_file(path, render::render_png(recording, 0, render::vga_look({})));
  EXPECT_TRUE(render_test::read_png(path) == expected_at(recording, 0));
  std::remove(path.c_str());
}

// The 16 colours of a VGA after a mode set, by text colour number (their values are checked
// in tests/pc/vga_palette_test.cpp).
const pc::TextColours& kVga = pc::kVgaTextColours;

const std::string kIntro = std::string(ANSINTRO_BINARY_DIR) + "/INTRO.EXE";

TEST(RenderPng, TheIntroEndsOnItsCreditAlone) {
  const timeline::Recording recording = timeline::record(io::read_file(kIntro), "INTRO.EXE", timeline::ClockOptions{});
  timeline::Playback playback = timeline::start_playback(recording);
  timeline::advance_to(playback, recording.duration());
  const console::Screen& screen = timeline::visible_screen(playback);
  const std::string path = render_test::temp_path(".png");
  write_file(path, render::render_png(recording, recording.duration(), render::vga_look({})));
  const RgbPicture picture = render_test::read_png(path);
  std::remove(path.c_str());
  ASSERT_EQ(picture.width, 640);
  // The credit stands on row 2 from column 19 to 53; every other cell is a blank on black.
  EXPECT_NE(screen[1][18].glyph, 0x20);
  EXPECT_NE(screen[1][52].glyph, 0x20);
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      const console::Cell& cell = screen[row - 1][col - 1];
      const bool credit = row == 2 && col >= 19 && col <= 53;
      if (!credit) {
        EXPECT_EQ(cell.glyph, console::kSpace) << row << "," << col;
        EXPECT_EQ(console::background(cell.attr), 0) << row << "," << col;
      }
      EXPECT_TRUE(cell_shows(picture, row, col, cell.glyph, kVga[console::glyph_colour(cell.attr)], kVga[console::background(cell.attr)]));
    }
}

// The built intro, run slowly enough that the GIF holds many frames of the stream.
TEST(RenderGif, FramesMatchTheConsoleModelAndDelaysAddUpToTheRun) {
  const std::vector<std::uint8_t> exe = io::read_file(kIntro);
  timeline::ClockOptions clock;
  clock.bytes_per_second = static_cast<double>(stream::stream_of_executable(exe).size()) / 3.0;  // 3 s of stream
  const timeline::Recording recording = timeline::record(exe, "INTRO.EXE", clock);
  const std::string path = render_test::temp_path(".gif");
  write_file(path, render::render_gif(recording, {.frames_per_second = 10}, render::vga_look({})));
  const render_test::GifMovie movie = render_test::read_gif(path);
  std::remove(path.c_str());
  ASSERT_GE(movie.frames.size(), 10u);
  EXPECT_FALSE(movie.loops);
  EXPECT_EQ(movie.total_cs(), std::lround(recording.duration() * 100));

  // One frame in the fade, one while the stream is halfway, and the last: each shows what the
  // model shows at its start (at 10 frames a second every frame starts on a sample).
  const double fade_time = recording.stream_start / 2;
  const double mid_time = recording.stream_start + 1.5;
  bool saw_fade = false, saw_mid = false;
  for (const render_test::GifFrame& frame : movie.frames) {
    double start = static_cast<double>(frame.start_cs) / 100.0;
    double next = start + static_cast<double>(frame.delay_cs) / 100.0;
    bool is_fade = start <= fade_time && fade_time < next;
    bool is_mid = start <= mid_time && mid_time < next;
    if (!is_fade && !is_mid) continue;
    EXPECT_TRUE(frame.picture == expected_at(recording, start)) << "frame at " << start << " s";
    saw_fade |= is_fade;
    saw_mid |= is_mid;
  }
  EXPECT_TRUE(saw_fade);
  EXPECT_TRUE(saw_mid);
  EXPECT_TRUE(movie.frames.back().picture == expected_at(recording, recording.duration()));
  // A PNG of the same moment, between samples, shows the model there too.
  const double between = mid_time + 0.037;
  write_file(path, render::render_png(recording, between, render::vga_look({})));
  EXPECT_TRUE(render_test::read_png(path) == expected_at(recording, between));
  std::remove(path.c_str());
  // Halfway through the fade the prompt's grey is darker, not yet black.
  const RgbPicture start = expected_at(recording, 0);
  const RgbPicture fade = expected_at(recording, fade_time);
  int grey_pixels = 0;
  for (std::size_t i = 0; i < start.pixels.size(); ++i) {
    if (!(start.pixels[i] == kGrey)) continue;
    ++grey_pixels;
    EXPECT_GT(fade.pixels[i].r, 0);
    EXPECT_LT(fade.pixels[i].r, 170);
  }
  EXPECT_GT(grey_pixels, 0);
}

}  // namespace
