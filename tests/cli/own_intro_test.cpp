// An artist's own intro, end to end: a logo whose SAUCE names its artist and a credit in the
// artist's words give an EXE that shows those words on the end screen in a real DOS and exits
// 0 there, that ends in a SAUCE record of an executable naming the artist, and whose .ans and
// page credit the artist with no flags.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "art/exe_credits.h"
#include "art/sauce.h"
#include "io/read_file.h"
#include "tests/support/ansintro.h"
#include "tests/support/dosbox.h"
#include "tests/support/shell.h"

namespace {

using test_shell::quote;


// The built-in logo with its SAUCE author and group changed to Zedd of ABC.
std::vector<std::uint8_t> zedds_logo() {
  const std::vector<std::uint8_t> builtin = io::read_file(ANSINTRO_SOURCE_DIR "/stream/logo.ans");
  const art::SauceSplit split = art::split_sauce(builtin, "logo.ans");
  art::Sauce sauce = split.sauce.value();
  sauce.author = "Zedd";
  sauce.group = "ABC";
  std::vector<std::uint8_t> logo(split.art.begin(), split.art.end());
  const std::vector<std::uint8_t> trailer = art::sauce_trailer(sauce);
  logo.insert(logo.end(), trailer.begin(), trailer.end());
  return logo;
}

class OwnIntro : public testing::Test {
 protected:
  void SetUp() override {
    test_shell::write_file(folder_ / "zedd.ans", zedds_logo());
    const auto built = test_shell::ansintro("build --logo zedd.ans --credit " + quote("Drawn by Zedd [ABC]") +
                                                " -o MY.EXE",
                                            folder_.path());
    ASSERT_EQ(built.exit_code, 0) << built.err;
    exe_ = io::read_file(folder_ / "MY.EXE");
  }
  test_shell::TempFolder folder_;
  std::vector<std::uint8_t> exe_;
};

TEST_F(OwnIntro, TheExecutableEndsInARecordThatCreditsTheArtist) {
  const std::optional<art::Sauce> sauce = art::sauce_at_end(exe_, "MY.EXE");
  ASSERT_TRUE(sauce.has_value());
  EXPECT_EQ(sauce->data_type, art::kExecutableData);
  EXPECT_EQ(sauce->author, "Zedd");
  const art::PictureCredits credits = art::credits_from_comments(sauce->comments);
  EXPECT_EQ(credits.logo.author, "Zedd");
  EXPECT_EQ(credits.logo.group, "ABC");
  EXPECT_EQ(credits.board.author, "Kiln") << "the built-in board keeps its own credit";

  // The .ans export names the artist from the EXE alone.
  ASSERT_EQ(test_shell::ansintro("render MY.EXE -o my.ans", folder_.path()).exit_code, 0);
  const std::vector<std::uint8_t> ans = io::read_file(folder_ / "my.ans");
  const std::optional<art::Sauce> ans_sauce = art::split_sauce(ans, "my.ans").sauce;
  ASSERT_TRUE(ans_sauce.has_value());
  EXPECT_EQ(ans_sauce->author, "Zedd");
}

TEST_F(OwnIntro, ThePageCreditsTheArtistTheExecutableNames) {
  if (test_shell::ansintro("render MY.EXE -o mine.html", folder_.path()).exit_code != 0)
    GTEST_SKIP() << "this ansintro writes no pages (built without em++)";
  // Naming the artist's own logo changes nothing; naming the built-in one puts its credit back.
  ASSERT_EQ(test_shell::ansintro("render MY.EXE --logo zedd.ans -o same.html", folder_.path()).exit_code, 0);
  ASSERT_EQ(test_shell::ansintro("render MY.EXE --logo " + quote(ANSINTRO_SOURCE_DIR "/stream/logo.ans") +
                                     " -o builtin.html",
                                 folder_.path())
                .exit_code,
            0);
  const std::string mine = test_shell::read_file(folder_ / "mine.html");
  EXPECT_EQ(mine, test_shell::read_file(folder_ / "same.html"));
  EXPECT_NE(mine, test_shell::read_file(folder_ / "builtin.html"));
}

TEST_F(OwnIntro, DosShowsTheArtistsWordsAndReturnsZero) {
  if (dosbox::executable().empty()) GTEST_SKIP() << "DOSBox is not installed (Debian package dosbox)";
  // DOS loads the image the header names; the SAUCE record after it is never run.
  auto result = dosbox::run({"MY.EXE", "IF ERRORLEVEL 1 GOTO nonzero", "ECHO zero> RC.TXT", "GOTO end", ":nonzero",
                             "ECHO nonzero> RC.TXT", ":end", "SCRDUMP.COM"},
                            {{"MY.EXE", std::string(exe_.begin(), exe_.end())},
                             {"SCRDUMP.COM", test_shell::read_file(ANSINTRO_BINARY_DIR "/tests/fixtures/screendump.com")}},
                            "max");
  ASSERT_EQ(result.exit_code, 0) << result.log;
  EXPECT_EQ(result.files["RC.TXT"], "zero\r\n");
  const std::string& dump = result.files["SCREEN.DMP"];
  ASSERT_EQ(dump.size(), 4002u) << result.log;
  std::string row2;
  for (std::size_t at = 80 * 2; at < 160 * 2; at += 2) row2 += dump[at];
  EXPECT_NE(row2.find("Drawn by Zedd [ABC]"), std::string::npos) << row2;
}

}  // namespace
