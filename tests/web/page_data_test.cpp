// The page's data block reads back as it was written, and a damaged block is refused rather
// than read past its end; the page's inflater unpacks what zlib packs; the policy names text by
// its hash.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

#include "pc/vga_palette.h"
#include "stream/executable.h"
#include "timeline/record.h"
#include "web/inflate.h"
#include "web/page_data.h"
#include "web/page_writer.h"

namespace {

// A real recording: the start screen, a mode set's palette, a little output.
web::PageData sample() {
  const std::string text = "\x1b[2J\x1b[1;33mHello\x1b[0m\r\n";
  const std::vector<std::uint8_t> exe = stream::link_executable(std::vector<std::uint8_t>(text.begin(), text.end()));
  web::PageData data;
  timeline::ClockOptions clock;
  clock.bytes_per_second = 1234.5;
  data.recording = timeline::record(exe, "HELLO.EXE", clock);
  for (int g = 0; g < 256; ++g)
    for (int line = 0; line < render::kGlyphHeight; ++line) data.glyphs[g][line] = static_cast<std::uint8_t>(g ^ line);
  data.opens_with = {.nine_pixel_columns = true, .aspect = false, .glyph_height = 14, .aspect_stretch = 480.0 / 350};
  data.recording.ice_colours = true;
  data.baud_rates = {300, 9600};
  data.default_bytes_per_second = 2950;
  data.skip_seconds = 7;
  data.recording.profile = console::Profile::art;
  data.credits = {{"Logo \xE2\x96\x88", "Someone", "A Group"}, {}};
  data.exe_name = "HELLO.EXE";
  data.exe = exe;
  return data;
}

TEST(PageData, ReadsBackAsWritten) {
  const web::PageData data = sample();
  ASSERT_GE(data.recording.palette.size(), 2u);  // the start palette and the mode set's
  const std::optional<web::PageData> back = web::decode_page_data(web::encode_page_data(data));
  ASSERT_TRUE(back);
  const timeline::Recording& a = data.recording;
  const timeline::Recording& b = back->recording;
  EXPECT_EQ(b.start_screen, a.start_screen);
  EXPECT_EQ(b.start_cursor, a.start_cursor);
  ASSERT_EQ(b.palette.size(), a.palette.size());
  for (std::size_t i = 0; i < a.palette.size(); ++i) {
    EXPECT_EQ(b.palette[i].time, a.palette[i].time) << i;
    EXPECT_EQ(b.palette[i].dac.eight_bit, a.palette[i].dac.eight_bit) << i;
    for (int colour = 0; colour < 16; ++colour)  // what the screen shows of the DAC
      EXPECT_EQ(pc::rgb_of_colour(b.palette[i].dac, colour), pc::rgb_of_colour(a.palette[i].dac, colour))
          << "snapshot " << i << ", colour " << colour;
  }
  EXPECT_EQ(b.stream_start, a.stream_start);
  EXPECT_EQ(b.output, a.output);
  EXPECT_EQ(b.bytes_per_second, 1234.5);
  EXPECT_EQ(b.exit_code, a.exit_code);
  EXPECT_EQ(b.profile, console::Profile::art);
  EXPECT_EQ(back->skip_seconds, 7);
  EXPECT_EQ(back->glyphs, data.glyphs);
  EXPECT_TRUE(back->opens_with.nine_pixel_columns);
  EXPECT_FALSE(back->opens_with.aspect);
  EXPECT_EQ(back->opens_with.glyph_height, 14);  // an EGA-named piece's font and stretch
  EXPECT_EQ(back->opens_with.aspect_stretch, 480.0 / 350);
  EXPECT_TRUE(b.ice_colours);
  EXPECT_EQ(back->baud_rates, data.baud_rates);
  EXPECT_EQ(back->bits_per_byte, data.bits_per_byte);
  EXPECT_EQ(back->default_bytes_per_second, 2950);
  EXPECT_EQ(back->credits, data.credits);
  EXPECT_EQ(back->exe_name, "HELLO.EXE");
  EXPECT_EQ(back->exe, data.exe);
}

TEST(PageData, RefusesADamagedBlock) {
  const std::vector<std::uint8_t> good = web::encode_page_data(sample());
  // Cut anywhere: every field's length is checked against what is left.
  for (std::size_t size = 0; size < good.size(); size += 97)
    EXPECT_FALSE(web::decode_page_data(std::span(good).first(size))) << size;
  EXPECT_FALSE(web::decode_page_data(std::span(good).first(good.size() - 1)));
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_FALSE(web::decode_page_data(longer));

  struct Damage {
    std::size_t at;
    std::uint8_t value;
    const char* what;
  };
  const std::size_t palette_count = 8 + 4 + 2 * 2000 + 2;  // after magic, version, start screen, cursor
  const Damage damages[] = {
      {0, 'X', "magic"},
      {8, 1, "version"},  // an older layout
      {palette_count + 3, 0x7F, "a snapshot count far beyond the block"},
  };
  for (const Damage& d : damages) {
    std::vector<std::uint8_t> bad = good;
    bad[d.at] = d.value;
    EXPECT_FALSE(web::decode_page_data(bad)) << d.what;
  }
}

// zlib's own deflate, at a level and strategy (Z_FIXED: fixed Huffman codes only).
std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& bytes, int level, int strategy) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, 15, 9, strategy), Z_OK);
  std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(bytes.size())));
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

TEST(Inflate, UnpacksWhatZlibPacks) {
  std::mt19937 random(7);  // the raw engine's sequence is fixed by the standard
  std::vector<std::uint8_t> noise(70000);
  for (std::uint8_t& b : noise) b = static_cast<std::uint8_t>(random());
  std::vector<std::uint8_t> text;
  for (int i = 0; text.size() < 100000; ++i) {
    const std::string line = "\x1b[" + std::to_string(i % 25 + 1) + ";" + std::to_string(i % 80 + 1) + "H\xDB\xB2 ";
    text.insert(text.end(), line.begin(), line.end());
  }
  const std::vector<std::uint8_t> block = web::encode_page_data(sample());
  struct Case {
    const char* what;
    const std::vector<std::uint8_t>* bytes;
    int level, strategy;
  };
  const std::vector<std::uint8_t> empty, one_byte(1, 'A'), run(40000, 0x20);
  const Case cases[] = {
      {"empty", &empty, 9, Z_DEFAULT_STRATEGY},
      {"one byte", &one_byte, 9, Z_DEFAULT_STRATEGY},
      {"stored blocks", &noise, 0, Z_DEFAULT_STRATEGY},
      {"noise, dynamic codes", &noise, 9, Z_DEFAULT_STRATEGY},
      {"one long run (distance 1)", &run, 9, Z_DEFAULT_STRATEGY},
      {"text, fixed codes", &text, 6, Z_FIXED},
      {"text, dynamic codes, far matches", &text, 9, Z_DEFAULT_STRATEGY},
      {"a page's block", &block, 9, Z_DEFAULT_STRATEGY},
  };
  for (const Case& c : cases) {
    const auto back = web::inflate_zlib(deflated(*c.bytes, c.level, c.strategy), 1 << 20);
    ASSERT_TRUE(back) << c.what;
    EXPECT_EQ(*back, *c.bytes) << c.what;
  }
}

TEST(Inflate, RefusesDamageAndBombs) {
  const std::vector<std::uint8_t> run(40000, 0x20);
  const std::vector<std::uint8_t> good = deflated(run, 9, Z_DEFAULT_STRATEGY);
  EXPECT_FALSE(web::inflate_zlib(good, run.size() - 1)) << "more than the caller allows";
  EXPECT_TRUE(web::inflate_zlib(good, run.size()));
  for (std::size_t size = 0; size < good.size(); ++size)
    EXPECT_FALSE(web::inflate_zlib(std::span(good).first(size), 1 << 20)) << "cut to " << size;
  struct Damage {
    std::size_t at;
    std::uint8_t flip;
    const char* what;
  };
  const Damage damages[] = {
      {0, 0x01, "not deflate"},
      {1, 0x20, "a preset dictionary"},
      {good.size() - 1, 0x01, "the checksum"},
  };
  for (const Damage& d : damages) {
    std::vector<std::uint8_t> bad = good;
    bad[d.at] ^= d.flip;
    EXPECT_FALSE(web::inflate_zlib(bad, 1 << 20)) << d.what;
  }
  std::vector<std::uint8_t> reserved = good;
  reserved[2] |= 0x06;  // block type 3 does not exist
  EXPECT_FALSE(web::inflate_zlib(reserved, 1 << 20));

  // A byte between the last block and the check, which zlib refuses, found by the fuzzer: the
  // inflater had read it ahead with the last code and took it for used.
  const std::vector<std::uint8_t> padded = {
      0x78, 0xda, 0x93, 0x8e, 0x36, 0xb4, 0x36, 0x36, 0xce, 0xf5, 0x48, 0xcd, 0xc9, 0xc9, 0xd7, 0x51, 0x48, 0xca,
      0x4f, 0x2c, 0x4a, 0x91, 0x8e, 0x36, 0xc8, 0xe5, 0xe5, 0x92, 0x1e, 0x5a, 0x12, 0x00, 0xfb, 0x83, 0xc6, 0x39, 0x39};
  EXPECT_FALSE(web::inflate_zlib(padded, 1 << 20));

  // Stored blocks: a change in a length, its complement or the data is caught. (The first
  // block byte's top bits are padding, as in zlib.)
  std::mt19937 random(11);
  std::vector<std::uint8_t> noise(3000);
  for (std::uint8_t& b : noise) b = static_cast<std::uint8_t>(random());
  const std::vector<std::uint8_t> packed = deflated(noise, 0, Z_DEFAULT_STRATEGY);
  for (std::size_t at = 3; at < packed.size(); ++at) {
    std::vector<std::uint8_t> bad = packed;
    bad[at] ^= 0x10;
    EXPECT_FALSE(web::inflate_zlib(bad, 1 << 20)) << "byte " << at;
  }
}

// The policy's form of a hash: the standard digest of the text, in base64 with its padding.
TEST(CspHash, NamesTextByItsSha256) {
  EXPECT_EQ(web::csp_hash(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
  EXPECT_EQ(web::csp_hash("abc"), "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
}

}  // namespace
