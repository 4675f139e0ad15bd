// A run recorded from the harness and walked on its clock: the start screen, the fade pass by
// pass, the console clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "console/console.h"
#include "emu/machine.h"
#include "timeline/frame.h"
#include "timeline/playback.h"
#include "timeline/record.h"
#include "stream/executable.h"
#include "tests/player/intro_fixture.h"

namespace {

timeline::Recording record_fixture(timeline::ClockOptions clock = {},
                                   const timeline::StartScreen& start = timeline::dos_prompt()) {
  const auto exe = stream::link_executable(player_test::intro_stream());
  return timeline::record(exe, "INTRO.EXE", clock, start);
}

TEST(Recording, FadesPassByPassThenLoadsTheDefaultPalette) {
  const timeline::Recording recording = record_fixture();
  const pc::Dac vga = pc::default_dac();
  // Time 0, one snapshot per pass that changes something (pass 64 finds all black), the mode set.
  ASSERT_EQ(recording.palette.size(), 1u + 63u + 1u);
  EXPECT_EQ(recording.palette.front().time, 0.0);
  for (std::size_t pass = 0; pass <= 63; ++pass) {
    const pc::Dac& dac = recording.palette[pass].dac;
    for (std::size_t entry = 0; entry < 256; ++entry) {
      for (std::size_t c = 0; c < 3; ++c) {
        const int expected = std::max(0, vga.entries[entry][c] - static_cast<int>(pass));
        ASSERT_EQ(dac.entries[entry][c], expected) << "pass " << pass << ", entry " << entry;
      }
    }
    if (pass > 0) {
      EXPECT_GT(recording.palette[pass].time, recording.palette[pass - 1].time);
    }
  }
  EXPECT_EQ(recording.palette.back().dac.entries, vga.entries);
  EXPECT_GT(recording.palette.back().time, recording.palette[63].time);
  EXPECT_LE(recording.palette.back().time, recording.stream_start);  // loaded by the mode set
  EXPECT_EQ(recording.output, player_test::intro_stream());
  EXPECT_EQ(recording.exit_code, 0);
}

TEST(Recording, FadeLengthFollowsTheCpuModel) {
  const double fast = record_fixture({{2'000'000, 0}, 1000}).stream_start;
  const double slow = record_fixture({{1'000'000, 0}, 1000}).stream_start;
  EXPECT_NEAR(slow, 2 * fast, 1e-12);
  // The fade makes 64 x 256 x 8 port accesses.
  const double with_ports = record_fixture({{1'000'000, 1e-6}, 1000}).stream_start;
  EXPECT_NEAR(with_ports - slow, 131072e-6, 1e-9);
  // A period PC takes a visible fraction of a second.
  const double period = record_fixture().stream_start;
  EXPECT_GT(period, 0.1);
  EXPECT_LT(period, 2.0);
}

// A console speed that would let a run never end, or end at once, cannot be made.
TEST(Recording, TheConsoleSpeedIsAlwaysAboveZeroAndFinite) {
  for (const double bad : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
    EXPECT_THROW(timeline::BytesPerSecond{bad}, std::invalid_argument) << bad;
  }
  EXPECT_EQ(timeline::Recording{}.bytes_per_second, timeline::kDefaultBytesPerSecond);
  EXPECT_EQ(timeline::ClockOptions{}.bytes_per_second, timeline::kDefaultBytesPerSecond);
}

TEST(Recording, StartScreenIsThePromptThatStartedTheProgram) {
  const timeline::Recording recording = record_fixture({}, timeline::dos_prompt("C:\\GAMES>INTRO"));
  std::string row1;
  for (const console::Cell& cell : recording.start_screen[0]) row1 += static_cast<char>(cell.glyph);
  EXPECT_EQ(row1.substr(0, 15), "C:\\GAMES>INTRO ");
  EXPECT_EQ(row1.find_first_not_of(' ', 14), std::string::npos);
  for (int row = 1; row < console::kRows; ++row) {
    for (const console::Cell& cell : recording.start_screen[row]) ASSERT_EQ(cell, (console::Cell{0x20, 0x07}));
  }
  EXPECT_EQ(recording.start_cursor, (console::Position{2, 1}));
}

TEST(Playback, FollowsTheConsoleClockByteByByte) {
  const timeline::Recording recording = record_fixture({timeline::kDefaultCpu, 500});
  timeline::Playback playback = timeline::start_playback(recording);
  EXPECT_FALSE(playback.now.text_visible);
  EXPECT_EQ(timeline::visible_screen(playback), recording.start_screen);

  // Mid-fade the palette is the snapshot in force.
  const double mid_fade = (recording.palette[20].time + recording.palette[21].time) / 2;
  timeline::advance_to(playback, mid_fade);
  EXPECT_EQ(playback.now.dac.entries, recording.palette[20].dac.entries);
  EXPECT_FALSE(playback.now.text_visible);

  console::Console reference;
  reference.profile = console::Profile::lenient;
  std::size_t fed = 0;
  for (const std::size_t bytes : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{100},
                                  player_test::picture_complete_offset(), recording.output.size() - 1}) {
    const double t = recording.stream_start + (static_cast<double>(bytes) + 0.5) / 500;
    timeline::advance_to(playback, t);
    console::feed(reference, std::span(recording.output).subspan(fed, bytes - fed));
    fed = bytes;
    EXPECT_TRUE(playback.now.text_visible);
    EXPECT_EQ(playback.bytes_fed, bytes);
    EXPECT_EQ(playback.now.console.screen, reference.screen) << "after " << bytes << " bytes";
    EXPECT_EQ(playback.now.dac.entries, pc::default_dac().entries);
  }
  timeline::advance_to(playback, recording.duration());
  EXPECT_EQ(playback.bytes_fed, recording.output.size());
  EXPECT_EQ(playback.now.console.cursor, (console::Position{3, 1}));
  // Time does not run backwards.
  timeline::advance_to(playback, 0);
  EXPECT_EQ(playback.bytes_fed, recording.output.size());
}

// What `play` and `render` show of a program is the DOS driver's screen: a program that places
// its text with ESC[row;colH finds it there.
TEST(Playback, AProgramsCursorPositionsAndColoursAreTheDosDriversOwn) {
  const std::string stream = "\x1b[12;40HHello\x1b[s\x1b[1;1H\x1b[5;31mtop\x1b[u!";
  const auto exe = stream::link_executable(std::vector<std::uint8_t>(stream.begin(), stream.end()));
  const timeline::Recording recording = timeline::record(exe, "PLACED.EXE", {});
  timeline::Playback playback = timeline::start_playback(recording);
  timeline::advance_to(playback, recording.duration());
  const console::Screen& screen = timeline::visible_screen(playback);
  EXPECT_EQ(screen[11][39], (console::Cell{'H', 0x07}));
  EXPECT_EQ(screen[11][44], (console::Cell{'!', 0x84}));  // saved after "Hello", restored there
  EXPECT_EQ(screen[0][0], (console::Cell{'t', 0x84}));
}

}  // namespace
