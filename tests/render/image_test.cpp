// The font, the rasterizer and the PNG and GIF writers, on hand-made screens.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <span>
#include <vector>

#include "pc/cp437.h"
#include "render/animation.h"
#include "render/font.h"
#include "render/gif_writer.h"
#include "render/png_writer.h"
#include "render/raster.h"
#include "render/vga_font.h"
#include "tests/render/decode.h"
#include "tests/support/shell.h"

namespace {

using test_shell::write_file;

using render::Glyph;
using render::Image;
using render::Palette;
using render::Rgb;
using render_test::temp_path;

Palette test_palette(std::uint8_t shade = 0) {
  Palette p;
  for (int i = 0; i < 16; ++i)
    p[i] = {static_cast<std::uint8_t>(i * 16 + shade), static_cast<std::uint8_t>(255 - i * 16),
            static_cast<std::uint8_t>(i * 5 + 1)};
  return p;
}

// Glyphs whose rows are all the same bit pattern, so that pixels show what the rasterizer did.
std::array<Glyph, 256> solid_glyphs(std::uint8_t row_bits) {
  std::array<Glyph, 256> glyphs{};
  for (Glyph& g : glyphs) g.fill(row_bits);
  return glyphs;
}

TEST(PsfFont, UnicodeTableFindsTheCp437Glyphs) {
  render::Font font = render::load_psf(render::kConsoleFontPath);
  ASSERT_EQ(font.glyphs.size(), 256u);
  // The console-data font is laid out in CP437 order; its table says which glyph is which.
  EXPECT_EQ(font.glyph_of.at(U'\u2302'), 0x7F);  // ⌂
  EXPECT_EQ(font.glyph_of.at(U'\u2500'), 0xC4);  // ─
  EXPECT_EQ(font.glyph_of.at(U'\u2588'), 0xDB);  // █
  EXPECT_EQ(font.glyph_of.at(U'\u00C6'), 0x92);  // Æ
  EXPECT_EQ(font.glyph_of.at(U'A'), 0x41);
  // ─ is one full-width line and nothing else; █ is every pixel.
  const Glyph& line = font.glyphs[0xC4];
  int full_rows = 0;
  for (std::uint8_t row : line) {
    EXPECT_TRUE(row == 0x00 || row == 0xFF);
    full_rows += row == 0xFF;
  }
  EXPECT_GE(full_rows, 1);
  EXPECT_LE(full_rows, 2);
  for (std::uint8_t row : font.glyphs[0xDB]) EXPECT_EQ(row, 0xFF);
  // ⌂ is drawn, unlike the blank of 20h.
  int house_bits = 0;
  for (std::uint8_t row : font.glyphs[0x7F]) house_bits += __builtin_popcount(row);
  EXPECT_GT(house_bits, 10);
  for (std::uint8_t row : font.glyphs[0x20]) EXPECT_EQ(row, 0);
}

TEST(PsfFont, BadFilesAreNamedWithTheirFault) {
  const std::string path = temp_path(".psf");
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::string message;
  };
  std::vector<std::uint8_t> no_table = {0x36, 0x04, 0x00, 0x10};
  no_table.resize(4 + 256 * 16);
  std::vector<std::uint8_t> short_table = {0x36, 0x04, 0x02, 0x10};
  short_table.resize(4 + 256 * 16 + 6, 0xFF);
  short_table[4 + 256 * 16 + 4] = 0x41;  // glyph 2's entry starts and never ends
  short_table[4 + 256 * 16 + 5] = 0x00;
  const Case cases[] = {
      {{'P', 'K', 3, 4}, "not a PSF1 font"},
      {{0x36, 0x04, 0x02, 0x08}, "8 pixels high"},
      {no_table, "no Unicode table"},
      {{0x36, 0x04, 0x02, 0x10, 0, 0}, "ends inside glyph 0"},
      {short_table, "inside the entry of glyph 2"},
  };
  for (const Case& c : cases) {
    write_file(path, c.bytes);
    try {
      render::load_psf(path);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const render::FontError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(render::load_psf(path + ".missing"), render::FontError);
  std::remove(path.c_str());
}

TEST(PsfFont, ACharacterTheFontLacksIsNamed) {
  render::Font font = render::load_psf(render::kConsoleFontPath);
  std::array<char32_t, 256> table{};
  for (auto& [code, glyph] : font.glyph_of) table[static_cast<std::size_t>(glyph)] = code;
  EXPECT_NO_THROW(render::cp437_glyphs(font, table, "f.psf"));
  table[0x41] = U'\uE000';
  try {
    render::cp437_glyphs(font, table, "f.psf");
    ADD_FAILURE() << "accepted a missing glyph";
  } catch (const render::FontError& e) {
    EXPECT_STREQ(e.what(), "f.psf: no glyph for CP437 byte 41h (U+E000)");
  }
}

// Glyphs as the VGA ROM's 8 x 16 font has them, row by row: most letters 7 pixels wide with the
// eighth column empty, the shades and lines as the hardware draws them.
TEST(VgaRomFont, DrawsTheRomsGlyphs) {
  ASSERT_EQ(render::default_font_path(), render::kVgaRomFontPath) << "fonts-pc is not installed";
  const std::array<Glyph, 256> glyphs = render::load_cp437_glyphs(render::kVgaRomFontPath, pc::kCp437);
  struct Case {
    std::uint8_t byte;
    Glyph rows;
  };
  const Case cases[] = {
      {'M', {0, 0, 0xC6, 0xEE, 0xFE, 0xFE, 0xD6, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0, 0, 0, 0}},
      {'T', {0, 0, 0x7E, 0x7E, 0x5A, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x3C, 0, 0, 0, 0}},
      {'0', {0, 0, 0x38, 0x6C, 0xC6, 0xC6, 0xD6, 0xD6, 0xC6, 0xC6, 0x6C, 0x38, 0, 0, 0, 0}},
      {'g', {0, 0, 0, 0, 0, 0x76, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x7C, 0x0C, 0xCC, 0x78, 0}},  // below the baseline
      {0xB0, {0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44}},
      {0xC4, {0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}},
      {0xDB, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {0x00, {}},
      {0xFF, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(glyphs[c.byte], c.rows) << std::hex << int(c.byte);
  // The ninth column rule holds with the real glyphs: ─ joins its neighbour, M keeps a gap.
  console::Screen screen{};
  screen[0][0] = {0xC4, 0x07};
  screen[0][1] = {'M', 0x07};
  Image image;
  render::rasterize(screen, glyphs, {.nine_pixel_columns = true}, image);
  for (int line = 0; line < 16; ++line) {
    EXPECT_EQ(image.at(8, line), line == 7 ? 0x07 : 0x00) << line;
    EXPECT_EQ(image.at(9 + 8, line), 0x00) << line;
  }
}

// Every face an art file may name loads from fonts-pc in its own cell: the full block fills
// exactly the cell's rows, the line ─ stands in its middle, and the MDA's ninth column (drawn
// by its file) is the one the VGA rule gives. Names are found in any case, with or without
// the code page.
TEST(FontFaces, EachFaceDrawsInItsOwnCell) {
  struct Case {
    const char* name;
    int height;
    int line_row;  // the row of ─ (C4h)
  };
  for (const Case& c : {Case{"IBM VGA", 16, 7}, Case{"ibm vga50", 8, 4}, Case{"IBM EGA 437", 14, 7},
                        Case{"IBM EGA43", 8, 4}, Case{"IBM MDA", 14, 7}}) {
    SCOPED_TRACE(c.name);
    const std::optional<render::FontFace> face = render::find_font_face(c.name);
    ASSERT_TRUE(face);
    const render::Look look = render::face_look(*face, {});
    EXPECT_EQ(look.raster.glyph_height, c.height);
    for (int row = 0; row < 16; ++row) {
      EXPECT_EQ(look.glyphs[0xDB][row], row < c.height ? 0xFF : 0x00) << "row " << row;
      EXPECT_EQ(look.glyphs[0xC4][row], row == c.line_row ? 0xFF : 0x00) << "row " << row;
    }
    Image image;
    console::Screen screen{};
    render::rasterize(screen, look.glyphs, look.raster, image);
    EXPECT_EQ(image.height, 25 * c.height);
    EXPECT_EQ(image.width, std::string(c.name) == "IBM MDA" ? 720 : 640);
  }
  EXPECT_FALSE(render::find_font_face("Amiga Topaz 1"));
  EXPECT_FALSE(render::find_font_face("IBM VGA 850"));
}

TEST(VgaRomFont, FontsThatAreNotExactVgaPixelsAreRefused) {
  struct Case {
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {"/usr/share/fonts/pc/Px_IBM_VGA9.ttf", "the glyph for CP437 byte 00h (U+0020) advances 9 pixels, not 8"},
      {render::kConsoleFontPath, "no font FreeType reads"},
      {"/nonexistent/font.ttf", "cannot open the font file"},
  };
  for (const Case& c : cases) {
    // Named .ttf, so the TrueType reader takes each; a copy of the PSF font is no TrueType file.
    std::string path = c.path;
    if (c.path == render::kConsoleFontPath) {
      path = temp_path(".ttf");
      std::ifstream in(c.path, std::ios::binary);
      std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      write_file(path, bytes);
    }
    try {
      render::load_cp437_glyphs(path, pc::kCp437);
      ADD_FAILURE() << "accepted " << c.path;
    } catch (const render::FontError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    if (path != c.path) std::remove(path.c_str());
  }
  std::array<char32_t, 256> table = pc::kCp437;
  table[0x41] = U'\uE000';
  EXPECT_THROW(
      {
        try {
          render::load_cp437_glyphs(render::kVgaRomFontPath, table);
        } catch (const render::FontError& e) {
          EXPECT_EQ(std::string(e.what()), std::string(render::kVgaRomFontPath) +
                                               ": no glyph for CP437 byte 41h (U+E000)");
          throw;
        }
      },
      render::FontError);
}

// Without fonts-pc the pictures fall back to console-data's font; without either, both are named.
TEST(VgaRomFont, TheFirstInstalledFontIsChosen) {
  const render::FontFile missing{"/nonexistent/Px_IBM_VGA8.ttf", "fonts-pc"};
  const render::FontFile console{render::kConsoleFontPath, "console-data"};
  const render::FontFile both_missing[] = {missing, {"/nonexistent/default8x16.psf.gz", "console-data"}};
  const render::FontFile fallback[] = {missing, console};
  EXPECT_EQ(render::first_installed_font(fallback), render::kConsoleFontPath);
  try {
    render::first_installed_font(both_missing);
    ADD_FAILURE() << "found a font that is not there";
  } catch (const render::FontError& e) {
    EXPECT_STREQ(e.what(),
                 "no font installed: looked for /nonexistent/Px_IBM_VGA8.ttf (Debian's fonts-pc), "
                 "/nonexistent/default8x16.psf.gz (Debian's console-data)");
  }
  // The fallback draws CP437 too, from its own Unicode table.
  const std::array<Glyph, 256> glyphs = render::load_cp437_glyphs(render::kConsoleFontPath, pc::kCp437);
  for (std::uint8_t row : glyphs[0xDB]) EXPECT_EQ(row, 0xFF);
}

TEST(Raster, CellsTakeTheirGlyphInForegroundAndBackground) {
  std::array<Glyph, 256> glyphs{};
  glyphs['A'] = {0x80, 0x01, 0xFF, 0x00, 0x3C};  // rows 5-15 blank
  console::Screen screen{};
  screen[2][5] = {'A', 0x4E};     // yellow on red
  screen[24][79] = {'A', 0xF9};   // blink bit drawn as steady: bright blue on grey
  Image image;
  render::rasterize(screen, glyphs, {}, image);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  struct Expect {
    int col, row;
    std::uint8_t fg, bg;
  };
  for (Expect e : {Expect{5, 2, 0x0E, 0x04}, Expect{79, 24, 0x09, 0x07}}) {
    for (int line = 0; line < 16; ++line)
      for (int x = 0; x < 8; ++x) {
        bool on = glyphs['A'][line] & (0x80 >> x);
        EXPECT_EQ(image.at(e.col * 8 + x, e.row * 16 + line), on ? e.fg : e.bg) << e.col << "," << line << "," << x;
      }
  }
  EXPECT_EQ(image.at(0, 0), 0);  // a default cell: space in 07h
  EXPECT_EQ(image.at(6 * 8, 2 * 16), 0);
}

TEST(Raster, NinthColumnRepeatsOnlyForLineGraphics) {
  console::Screen screen{};
  const std::uint8_t bytes[] = {0x41, 0xB2, 0xBF, 0xC0, 0xC4, 0xDF, 0xE0, 0xFF};
  const bool repeats[] = {false, false, false, true, true, true, false, false};
  for (int i = 0; i < 8; ++i) screen[0][i] = {bytes[i], 0x1F};
  render::RasterOptions nine{.nine_pixel_columns = true};
  for (std::uint8_t bits : {std::uint8_t{0xFF}, std::uint8_t{0xFE}}) {
    Image image;
    render::rasterize(screen, solid_glyphs(bits), nine, image);
    ASSERT_EQ(image.width, 720);
    for (int i = 0; i < 8; ++i) {
      // The ninth column copies the eighth (bit 0), and only for C0h-DFh; else background.
      std::uint8_t expected = (repeats[i] && (bits & 1)) ? 0x0F : 0x01;
      EXPECT_EQ(image.at(i * 9 + 8, 3), expected) << std::hex << int(bytes[i]) << " bits " << int(bits);
      EXPECT_EQ(image.at(i * 9 + 7, 3), (bits & 1) ? 0x0F : 0x01);
      EXPECT_EQ(image.at(i * 9, 3), 0x0F);
    }
  }
}

TEST(Raster, AspectStretchRepeatsRowsInOrder) {
  console::Screen screen{};
  std::array<Glyph, 256> glyphs{};
  for (int line = 0; line < 16; ++line) glyphs['x'][line] = static_cast<std::uint8_t>(line * 17);
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 80; ++col) screen[row][col] = {'x', static_cast<std::uint8_t>((row % 7 + 1) << 4 | (col % 16))};
  Image flat, tall;
  render::rasterize(screen, glyphs, {}, flat);
  render::rasterize(screen, glyphs, {.nine_pixel_columns = true, .aspect = true}, tall);
  ASSERT_EQ(tall.height, 540);
  ASSERT_EQ(tall.width, 720);
  Image nine;
  render::rasterize(screen, glyphs, {.nine_pixel_columns = true}, nine);
  int last = -1;
  for (int y = 0; y < 540; ++y) {
    int from = render::source_row(y, {.aspect = true});
    EXPECT_TRUE(from == last || from == last + 1) << y;  // every row kept, none skipped
    last = from;
    for (int x = 0; x < 720; x += 7) ASSERT_EQ(tall.at(x, y), nine.at(x, from)) << x << "," << y;
  }
  EXPECT_EQ(last, 399);
}

TEST(PngWriter, DecodesToThePaletteColours) {
  console::Screen screen{};
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 80; ++col) screen[row][col] = {static_cast<std::uint8_t>(row * 80 + col), static_cast<std::uint8_t>(col + row)};
  render::Font font = render::load_psf(render::kConsoleFontPath);
  std::array<Glyph, 256> glyphs{};
  for (int i = 0; i < 256; ++i) glyphs[i] = font.glyphs[i];
  Image image;
  render::rasterize(screen, glyphs, {}, image);
  const std::string path = temp_path(".png");
  write_file(path, render::encode_png(image, test_palette()));
  EXPECT_EQ(render_test::read_png(path), render_test::colours_of(image, test_palette()));
  std::remove(path.c_str());
}

// Pictures at given times: the GIF, composited frame by frame, shows each at its time, and
// the delays add up to the rounded end.
TEST(GifWriter, FramesShowEachPictureAtItsTimeAndDelaysAddUp) {
  struct Step {
    double seconds;
    int changed_cell;  // -1: no cell change
    std::uint8_t shade; // palette change
  };
  const Step steps[] = {
      {0.0, -1, 0},    {0.1, 5, 0},      {0.2, -1, 0},     // unchanged: merges into the frame before
      {0.333, 1999, 0}, {0.3349, 17, 0},                     // same centisecond: only the later shows
      {0.5, -1, 40},   {0.6, -1, 80},                        // fade: palette only
      {0.7, 0, 80},    {0.7049, 0, 80},  {1.23456, 1, 80},
      {1.5, -1, 0},                                          // back to the first palette
  };
  const double end = 2.006;
  std::array<Glyph, 256> glyphs = solid_glyphs(0x3C);
  console::Screen screen{};
  const std::string path = temp_path(".gif");
  std::vector<std::pair<long, render_test::RgbPicture>> expected;  // start cs, picture
  {
    std::vector<std::uint8_t> bytes;
    render::GifMovie movie(bytes, true);
    Image image;
    for (const Step& s : steps) {
      if (s.changed_cell >= 0) {
        console::Cell& cell = screen[s.changed_cell / 80][s.changed_cell % 80];
        cell.glyph = static_cast<std::uint8_t>(cell.glyph + 1);
        cell.attr = static_cast<std::uint8_t>(cell.attr + 0x11);
      }
      render::rasterize(screen, glyphs, {}, image);
      movie.add(image, test_palette(s.shade), s.seconds);
      auto picture = render_test::colours_of(image, test_palette(s.shade));
      long cs = std::lround(s.seconds * 100);
      if (!expected.empty() && expected.back().first == cs) expected.back().second = picture;
      else if (expected.empty() || !(expected.back().second == picture)) expected.emplace_back(cs, picture);
    }
    movie.finish(end);
    write_file(path, bytes);
  }
  render_test::GifMovie movie = render_test::read_gif(path);
  EXPECT_TRUE(movie.loops);
  ASSERT_EQ(movie.frames.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(movie.frames[i].start_cs, expected[i].first) << i;
    EXPECT_TRUE(movie.frames[i].picture == expected[i].second) << "frame " << i;
  }
  EXPECT_EQ(movie.total_cs(), 201);
  std::remove(path.c_str());
}

// A GIF frame's delay holds at most 655.35 s; a longer stay on one picture goes on in
// transparent frames that change nothing (a long --hold at the end of the run).
TEST(GifWriter, AStayLongerThanOneFrameDelayGoesOnUnchanged) {
  std::array<Glyph, 256> glyphs = solid_glyphs(0x3C);
  console::Screen screen{};
  Image first, second;
  render::rasterize(screen, glyphs, {}, first);
  screen[3][7] = {'A', 0x1E};
  render::rasterize(screen, glyphs, {}, second);
  const std::string path = temp_path(".gif");
  {
    std::vector<std::uint8_t> bytes;
    render::GifMovie movie(bytes, false);
    movie.add(first, test_palette(), 0.0);
    movie.add(second, test_palette(), 1.0);
    movie.finish(1.0 + 2 * 655.35 + 1.0);
    write_file(path, bytes);
  }
  render_test::GifMovie movie = render_test::read_gif(path);
  ASSERT_EQ(movie.frames.size(), 4u);
  EXPECT_EQ(movie.total_cs(), 100 + 2 * 65535 + 100);
  const render_test::RgbPicture last = render_test::colours_of(second, test_palette());
  for (std::size_t i = 1; i < movie.frames.size(); ++i) EXPECT_TRUE(movie.frames[i].picture == last) << i;
  std::remove(path.c_str());
}

// A movie's bytes leave as each frame is encoded, not when it is finished, so a long run costs
// about a frame of memory; and they are the bytes a movie formed whole gives.
TEST(GifWriter, SendsEachFrameAsItIsEncoded) {
  std::array<Glyph, 256> glyphs = solid_glyphs(0x3C);
  console::Screen screen{};
  std::vector<Image> pictures(4);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    screen[i][i] = {'A', 0x1E};
    render::rasterize(screen, glyphs, {}, pictures[i]);
  }
  std::vector<std::uint8_t> whole;
  {
    render::GifMovie movie(whole, false);
    for (std::size_t i = 0; i < pictures.size(); ++i) movie.add(pictures[i], test_palette(), 0.5 * static_cast<double>(i));
    movie.finish(3.0);
  }
  std::vector<std::uint8_t> streamed;
  std::vector<std::size_t> sent_after_add;
  render::GifMovie movie([&streamed](std::span<const std::uint8_t> b) { streamed.insert(streamed.end(), b.begin(), b.end()); },
                         false);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    movie.add(pictures[i], test_palette(), 0.5 * static_cast<double>(i));
    sent_after_add.push_back(streamed.size());
  }
  // A picture is written once the next one shows how long it stays: each add from the second
  // on sends one more frame.
  EXPECT_EQ(sent_after_add[0], 0u);
  for (std::size_t i = 1; i < sent_after_add.size(); ++i) EXPECT_GT(sent_after_add[i], sent_after_add[i - 1]) << i;
  movie.finish(3.0);
  EXPECT_EQ(streamed, whole);
}

}  // namespace
