// INTRO.EXE in a real DOS with its ANSI console: once it has run, the screen holds the credit
// alone, in its colours, with the cursor below it. DOSBox writes the whole stream in one go, so
// it shows only this end screen, not the frames before it.
#include <gtest/gtest.h>

#include <string>

#include "emu/machine.h"
#include "io/read_file.h"
#include "tests/support/dosbox.h"

namespace {

std::string file_text(const char* path) {
  const auto bytes = io::read_file(path);
  return {bytes.begin(), bytes.end()};
}

TEST(IntroInDosbox, LeavesOnlyTheCreditWithTheCursorBelowIt) {
  if (dosbox::executable().empty()) GTEST_SKIP() << "DOSBox is not installed (Debian package dosbox)";
  // SCRDUMP.COM writes B800:0000 (4,000 bytes) and the BIOS cursor row and column, from 0.
  auto result = dosbox::run({"INTRO.EXE", "SCRDUMP.COM"},
                            {{"INTRO.EXE", file_text(ANSINTRO_BINARY_DIR "/INTRO.EXE")},
                             {"SCRDUMP.COM", file_text(ANSINTRO_BINARY_DIR "/tests/fixtures/screendump.com")}},
                            "max");
  ASSERT_EQ(result.exit_code, 0) << result.log;
  ASSERT_TRUE(result.files.count("SCREEN.DMP")) << result.log;
  const std::string& dump = result.files["SCREEN.DMP"];
  ASSERT_EQ(dump.size(), 4002u);

  std::string expected(4000, '\0');
  for (std::size_t i = 0; i < 4000; i += 2) {
    expected[i] = ' ';
    expected[i + 1] = '\x07';
  }
  const std::string text = "\xFA \xFA\xFA \xC4\xC4 Coded by Kiln [QeX] \xC4\xC4 \xFA\xFA \xFA";
  const std::string colours = "888888888833BBB333883383B3888888888";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t at = (1 * 80 + 18 + i) * 2;  // row 2, from column 19
    expected[at] = text[i];
    expected[at + 1] = static_cast<char>(std::stoi(colours.substr(i, 1), nullptr, 16));
  }
  for (int row = 0; row < 25; ++row)
    EXPECT_EQ(dump.substr(row * 160, 160), expected.substr(row * 160, 160)) << "row " << row + 1;
  EXPECT_EQ(dump[4000], 2) << "cursor row, from 0";
  EXPECT_EQ(dump[4001], 0) << "cursor column, from 0";
}

}  // namespace
