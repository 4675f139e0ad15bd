// The player's drawing layer: CP437 glyphs, VGA colours, the painter's bytes and the
// asciicast writer, checked by replaying their output on a terminal model.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>

#include "pc/cp437.h"
#include "pc/vga_palette.h"
#include "player/cast.h"
#include "player/painter.h"
#include "tests/player/cast_reader.h"
#include "tests/player/terminal_model.h"
#include "timeline/frame.h"
#include "timeline/playback.h"

namespace {

using player_test::TerminalModel;
using player_test::rgb_name;
using namespace std::string_literals;

std::string utf8(char32_t c) {
  std::string out;
  pc::append_utf8(out, c);
  return out;
}

// The Unicode list of each glyph of a PSF1 font with a Unicode table.
std::vector<std::vector<char32_t>> psf1_unicode_table(const char* path) {
  // An empty result stands for a font that is missing or unusable, which the caller turns into a
  // skipped test.
  gzFile file = gzopen(path, "rb");
  if (!file) return {};
  std::vector<unsigned char> data;
  unsigned char chunk[4096];
  int n;
  while ((n = gzread(file, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + n);
  gzclose(file);
  // A PSF1 file opens with the bytes 36 04, then a mode byte and the glyph height. Mode bit 02
  // says that a Unicode table follows the bitmaps, and bit 01 that there are 512 glyphs.
  if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04 || !(data[2] & 0x02)) return {};
  const std::size_t glyphs = (data[2] & 0x01) ? 512 : 256;
  // Glyphs are 8 pixels wide, one byte a row, so 256 glyphs of height 16 put the table at 4 + 256
  // * 16 = 4100.
  std::size_t at = 4 + glyphs * data[3];
  std::vector<std::vector<char32_t>> table(glyphs);
  for (std::size_t glyph = 0; glyph < glyphs && at + 1 < data.size(); ++glyph) {
    // Values are 16-bit little-endian and FFFF ends a glyph's list. The position carries over from
    // glyph to glyph, and a table cut short leaves the remaining lists empty.
    for (; at + 1 < data.size(); at += 2) {
      const unsigned value = data[at] | (data[at + 1] << 8);
      if (value == 0xFFFF) {
        // The break skips the loop's own increment, so the terminator has to be stepped over here.
        at += 2;
        break;
      }
      table[glyph].push_back(value);
    }
  }
  return table;
}

TEST(Cp437, EveryByteIsAPrintableGlyphOfItsOwn) {
  std::set<char32_t> seen;
  for (int b = 0; b < 256; ++b) {
    const char32_t c = pc::kCp437[static_cast<std::size_t>(b)];
    EXPECT_TRUE(c >= 0x20 && !(c >= 0x7F && c < 0xA0)) << "byte " << b << " maps to a control character";
    // Byte 0 is left out because it shows as a space, which byte 20h also does.
    if (b != 0x00) {
      EXPECT_TRUE(seen.insert(c).second) << "byte " << b << " shares its glyph";
    }
  }
  EXPECT_EQ(pc::kCp437[0x00], U' ');  // the VGA font's glyph 0 is blank
}

TEST(Cp437, AgreesWithTheVgaFontsUnicodeTable) {
  const auto table = psf1_unicode_table("/usr/share/consolefonts/default8x16.psf.gz");
  if (table.size() < 256) GTEST_SKIP() << "console-data's default8x16 font is not installed";
  for (std::size_t b = 1; b < 256; ++b) {
    const auto& list = table[b];
    // A font glyph may stand for several characters, so it is enough that ours is among them.
    EXPECT_NE(std::find(list.begin(), list.end(), pc::kCp437[b]), list.end())
        << "byte " << b << ": U+" << std::hex << static_cast<unsigned>(pc::kCp437[b])
        << " is not among the font glyph's characters";
  }
}

TEST(Cp437, Utf8Forms) {
  EXPECT_EQ(utf8(pc::kCp437[0x41]), "A");
  EXPECT_EQ(utf8(pc::kCp437[0x92]), "\xC3\x86");        // Æ
  EXPECT_EQ(utf8(pc::kCp437[0xB0]), "\xE2\x96\x91");    // ░
  EXPECT_EQ(utf8(pc::kCp437[0x7F]), "\xE2\x8C\x82");    // ⌂
  EXPECT_EQ(utf8(pc::kCp437[0x01]), "\xE2\x98\xBA");    // ☺
  EXPECT_EQ(utf8(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

// A frame with something different in every cell: glyphs, colours and the corners.
timeline::Frame busy_frame(int seed) {
  timeline::Frame frame;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      // v rises by one per cell. Glyphs repeat after 256 cells, foregrounds after 21 and
      // backgrounds after 5, so the whole triple would repeat only after 26880, far beyond the
      // 2000 cells. Another seed shifts v and so changes the glyph in each cell.
      const int v = row * 80 + col + seed;
      frame[row][col] = {static_cast<std::uint8_t>(v % 256),
                         {static_cast<std::uint8_t>(v % 7 * 40), static_cast<std::uint8_t>(v % 3 * 100), 9},
                         {static_cast<std::uint8_t>(v % 5 * 50), 0, static_cast<std::uint8_t>(seed)}};
    }
  }
  return frame;
}

void expect_shows(const TerminalModel& term, const timeline::Frame& frame) {
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      const auto& cell = frame[row][col];
      const player_test::TermCell want{pc::kCp437[cell.glyph], rgb_name(cell.fg), rgb_name(cell.bg)};
      // The arrays count from 0 while the message counts from 1, as cursor positions do. The
      // assertion leaves this helper at the first wrong cell, but the calling test goes on.
      ASSERT_EQ(term.cells[row][col], want) << "cell (" << row + 1 << ", " << col + 1 << ")";
    }
  }
}

TEST(Painter, DrawsFramesAndThenOnlyWhatChanged) {
  // The same painter serves the whole test, because it remembers what it last drew and sends just
  // the difference.
  player::Painter painter;
  TerminalModel term;
  term.feed(player::begin_sequence(painter));
  EXPECT_FALSE(term.cursor_visible);

  const timeline::Frame first = busy_frame(0);
  term.feed(player::paint(painter, first));
  expect_shows(term, first);
  EXPECT_EQ(player::paint(painter, first), "");

  const timeline::Frame second = busy_frame(1);
  term.feed(player::paint(painter, second));
  expect_shows(term, second);

  // One changed cell costs one glyph, placed absolutely.
  timeline::Frame third = second;
  // The old glyph here is (24 * 80 + 79 + 1) % 256 = D0h, so DBh is a real change. The colours
  // stay, and the expected bytes therefore hold no SGR.
  third[24][79].glyph = 0xDB;
  const std::string bytes = player::paint(painter, third);
  EXPECT_EQ(bytes, "\x1b[25;80H" + utf8(pc::kCp437[0xDB]));
  term.feed(bytes);
  expect_shows(term, third);

  // The closing sequence must hand the terminal back with the cursor shown at the given row and
  // column and the colours reset.
  term.feed(player::end_sequence(painter, {3, 1}));
  EXPECT_TRUE(term.cursor_visible);
  EXPECT_EQ(term.row, 3);
  EXPECT_EQ(term.col, 1);
  EXPECT_EQ(term.fg, "default");
  EXPECT_TRUE(term.foreign.empty()) << term.foreign.front();
}

TEST(Painter, FallbackPalettes) {
  struct Case {
    player::ColorMode mode;
    pc::Rgb rgb;
    std::string fg;  // as the terminal model names the foreground it was told
  };
  // Cube levels are 0, 95, 135, 175, 215 and 255, so 255,85,85 becomes 16 + 36 * 5 + 6 * 1 + 1 =
  // 203. Grey 170 is 2 away from ramp entry 248, which is 168, but 5 away from the cube's 175. In
  // the 16-colour mode, 40 is nearer to 0 than to dark grey's 85.
  const Case cases[] = {
      {player::ColorMode::palette256, {0, 0, 0}, "idx:16"},
      {player::ColorMode::palette256, {255, 255, 255}, "idx:231"},
      {player::ColorMode::palette256, {170, 170, 170}, "idx:248"},  // grey ramp beats the cube
      {player::ColorMode::palette256, {255, 85, 85}, "idx:203"},
      {player::ColorMode::palette16, {170, 0, 0}, "ansi:1"},        // VGA red is ANSI 1
      {player::ColorMode::palette16, {0, 0, 170}, "ansi:4"},
      {player::ColorMode::palette16, {170, 85, 0}, "ansi:3"},       // brown
      {player::ColorMode::palette16, {85, 255, 255}, "ansi:14"},    // bright cyan: SGR 96
      {player::ColorMode::palette16, {40, 40, 40}, "ansi:0"},       // a fading grey, nearest black
  };
  for (const Case& c : cases) {
    player::Painter painter;
    painter.mode = c.mode;
    timeline::Frame frame;
    // Foreground and background are the same colour, so one expected name checks both mappings.
    for (auto& row : frame) row.fill({'x', c.rgb, c.rgb});
    TerminalModel term;
    term.feed(player::begin_sequence(painter) + player::paint(painter, frame));
    EXPECT_EQ(term.cells[5][5].fg, c.fg) << c.fg;
    EXPECT_EQ(term.cells[5][5].bg, c.fg);  // the same index as a background
    EXPECT_TRUE(term.foreign.empty());
  }
}

TEST(Painter, ColourModeFromTheEnvironment) {
  struct Case {
    const char* colorterm;
    const char* term;
    player::ColorMode mode;
  };
  // A COLORTERM of truecolor or 24bit decides even without TERM. With "yes" the choice falls to
  // TERM, where a 256color name gives the larger palette.
  const Case cases[] = {
      {"truecolor", "xterm", player::ColorMode::truecolor},
      {"24bit", nullptr, player::ColorMode::truecolor},
      {nullptr, "xterm-256color", player::ColorMode::palette256},
      {"yes", "tmux-256color", player::ColorMode::palette256},
      {nullptr, "xterm", player::ColorMode::palette16},
      {nullptr, nullptr, player::ColorMode::palette16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(player::color_mode_from_environment(c.colorterm, c.term), c.mode)
        << (c.colorterm ? c.colorterm : "-") << " " << (c.term ? c.term : "-");
  }
}

// A recording made by hand, for tests that need no emulator: a short black fade and a stream.
timeline::Recording recording_of(std::string_view stream, double bytes_per_second) {
  timeline::Recording recording;
  for (auto& row : recording.start_screen) row.fill({0x20, 0x07});
  const char prompt[] = "C:\\>INTRO";
  // The array's size includes the terminating zero, which must not become a glyph.
  for (std::size_t i = 0; i + 1 < sizeof prompt; ++i) recording.start_screen[0][i].glyph = static_cast<std::uint8_t>(prompt[i]);
  recording.start_cursor = {2, 1};
  pc::Dac vga{};
  const int entries[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  const std::uint8_t rgb[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
                                   {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                   {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  // The colours go to the DAC entries the text attributes select: colour 6 is stored in entry 20
  // as 42,21,0 and shows as 170,85,0.
  for (int c = 0; c < 16; ++c) vga.entries[static_cast<std::size_t>(entries[c])] = {rgb[c][0], rgb[c][1], rgb[c][2]};
  recording.palette.push_back({0.0, vga});
  // A default DAC is all zero, so the picture is black from 0.1 until the colours return at 0.2,
  // just as the stream starts.
  recording.palette.push_back({0.1, pc::Dac{}});
  recording.palette.push_back({0.2, vga});
  recording.stream_start = 0.2;
  recording.output.assign(stream.begin(), stream.end());
  recording.bytes_per_second = bytes_per_second;
  return recording;
}

// Bytes the program may write to attack the terminal that shows them.
const std::string kHostile =
    "\x1b[2J"
    "\x1b]0;owned title\x07"                    // OSC: window title
    "\x1b]52;c;ZWNobyBwd25lZA==\x07"            // OSC 52: clipboard write
    "\x1bP1$qm\x1b\\"                           // DCS request
    "\x1b[0;68;\"rm -rf ~\";13p"                // ANSI.SYS key reassignment
    "\x1b]2;again\x1b\\"                        // OSC ended by ST
    "\x9b" "31m\x9d" "0;c1\x9c"                 // 8-bit CSI, OSC and ST
    "\x1b[?1049h\x1b[6n\x1b[21t\x1b" "c"        // alternate screen, reports, full reset
    "\x07\x08\x09\x0b\x0c\x0e\x0f\x1a\x7f\x00"  // control bytes
    "\x1b[1;33;44mvisible\x1b[0m\r\n"s;

// The whole output parses as the player's own sequences and holds no opener of another.
TerminalModel expect_only_player_sequences(const std::string& bytes) {
  TerminalModel term;
  term.feed(bytes);
  // The message after the check is evaluated only on failure, so front() is not called on an empty
  // list.
  EXPECT_TRUE(term.foreign.empty()) << term.foreign.size() << " foreign sequences, first: " << term.foreign.front();
  // The raw bytes are searched as well, independently of the model's parser. The literal for ESC c
  // is split because c is a hex digit and would otherwise join the escape before it.
  for (const std::string needle : {"\x1b]", "\x1bP", "\x1b\\", "\x07", "\x1b" "c"}) {
    EXPECT_EQ(bytes.find(needle), std::string::npos) << "found a forbidden sequence";
  }
  return term;
}

std::string row_text(const TerminalModel& term, int row) {
  std::string text;
  for (const auto& cell : term.cells[row - 1]) pc::append_utf8(text, cell.ch);
  return text;
}

TEST(Painter, HostileOutputIsDrawnNeverPassedOn) {
  // kHostile is a std::string, so its length carries the zero byte inside it through to the
  // stream.
  const timeline::Recording recording = recording_of(kHostile, 1000);
  player::Painter painter;
  timeline::Playback playback = timeline::start_playback(recording);
  std::string sent = player::begin_sequence(painter) + player::paint(painter, timeline::frame_of(playback));
  // At 1000 bytes per second a step covers about ten bytes, so frames are also taken in the middle
  // of escape sequences.
  for (double t = 0.0; t < recording.duration(); t += 0.01) {
    timeline::advance_to(playback, t);
    sent += player::paint(painter, timeline::frame_of(playback));
  }
  // The loop stops before the full duration, so this last step is what brings in the final bytes.
  timeline::advance_to(playback, recording.duration());
  sent += player::paint(painter, timeline::frame_of(playback));
  sent += player::end_sequence(painter, {3, 1});
  const TerminalModel term = expect_only_player_sequences(sent);
  // The text around the attack still arrives, as glyphs.
  std::string screen;
  // Rows are joined without separators, so a word wrapped at the right edge is still found. The
  // text sought comes after the control sequences, which shows that the playback recovered from
  // them.
  for (int row = 1; row <= 25; ++row) screen += row_text(term, row);
  EXPECT_NE(screen.find("visible"), std::string::npos) << screen;
}

TEST(Cast, IsAsciicastV2AndReplaysToTheEndScreen) {
  const timeline::Recording recording = recording_of("\x1b[2J\x1b[1;31mHELLO\r\n" + kHostile + "\x1b[2J\r\n\x1b[18C\x1b[1;36mbye\r\n", 200);
  std::ostringstream cast;
  player::write_cast(cast, recording, {player::ColorMode::truecolor, 30, {}});

  std::string error;
  const auto events = player_test::read_cast(cast.str(), error);
  // The checks below use the events, so a cast that cannot be read ends the test here.
  ASSERT_TRUE(error.empty()) << error;
  TerminalModel term;
  for (const auto& event : events) term.feed(event.data);
  EXPECT_GT(events.size(), 10u);  // the fade and the stream arrive over time, not in one burst
  // The last event has to fall at the recording's end, or a replay would stop early. The tolerance
  // allows for times written as decimal text.
  EXPECT_NEAR(events.back().time, recording.duration(), 1e-6);
  EXPECT_TRUE(term.foreign.empty()) << term.foreign.front();

  // A second playback goes to the end in one step. Its frame must equal the screen built up from
  // all the cast's partial updates, so a lost or misplaced change shows up here.
  timeline::Playback end = timeline::start_playback(recording);
  timeline::advance_to(end, recording.duration());
  expect_shows(term, timeline::frame_of(end));
  EXPECT_EQ(term.row, end.now.console.cursor.row);
  EXPECT_EQ(term.col, 1);
  EXPECT_TRUE(term.cursor_visible);
}

TEST(Cast, JsonStrings) {
  EXPECT_EQ(player::json_string("a\"b\\c"), "\"a\\\"b\\\\c\"");
  // JSON forbids raw control bytes in strings. CR and LF get their short escapes, while ESC and
  // 01h take the four-digit form.
  EXPECT_EQ(player::json_string("\x1b[0m\r\n\x01"), "\"\\u001b[0m\\r\\n\\u0001\"");
  // Bytes from 80h up pass through unchanged, which keeps UTF-8 glyphs whole.
  EXPECT_EQ(player::json_string("\xE2\x96\x91"), "\"\xE2\x96\x91\"");
}

}  // namespace
