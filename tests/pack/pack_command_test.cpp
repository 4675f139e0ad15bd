// ansintro pack: a release zip whose names DOS can open, whose FILE_ID.DIZ credits the artist
// from the EXE's SAUCE record, whose EXE runs in DOS and whose page is the one render writes.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "io/read_file.h"
#include "stream/executable.h"
#include "tests/support/ansintro.h"
#include "tests/support/dosbox.h"
#include "tests/support/shell.h"

namespace {

using test_shell::kAnsintro;

std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The intro as an artist's `ansintro build` makes it: the EXE's own SAUCE fields theirs, the
// record naming the built-in pictures' credits (the board is Cinder BBS).
std::vector<std::uint8_t> credited_intro() {
  static const std::vector<std::uint8_t> exe = [] {
    test_shell::TempFolder folder;
    const auto built = test_shell::ansintro("build --title 'Kiln intro' --author Zedd --group ABC -o MINE.EXE",
                                            folder.path());
    EXPECT_EQ(built.exit_code, 0) << built.err;
    return io::read_file(folder / "MINE.EXE");
  }();
  return exe;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

std::string member(const std::string& zip, const std::string& name) {
  return test_shell::run({"unzip", "-p", zip, name}).out;
}

TEST(PackCommand, WritesAReleaseThatCreditsTheArtistAndRunsInDos) {
  test_shell::TempFolder folder;
  const std::vector<std::uint8_t> exe = credited_intro();
  test_shell::write_file(folder / "MINE.EXE", exe);
  const auto packed = test_shell::run({kAnsintro, "pack", folder / "MINE.EXE", "-o", folder / "mine.zip"});
  ASSERT_EQ(packed.exit_code, 0) << packed.err;

  const auto listed = test_shell::run({"unzip", "-Z1", folder / "mine.zip"});
  ASSERT_EQ(listed.exit_code, 0) << listed.err;
  const bool has_page = listed.out.find("KILNINTR.HTM") != std::string::npos;
  std::vector<std::string> expected = {"KILNINTR.EXE", "FILE_ID.DIZ", "KILNINTR.ANS", "KILNINTR.GIF"};
  if (has_page) expected.insert(expected.begin() + 3, "KILNINTR.HTM");
  EXPECT_EQ(lines_of(listed.out), expected);

  const std::string diz = member(folder / "mine.zip", "FILE_ID.DIZ");
  EXPECT_NE(diz.find("by Zedd of ABC, 1994-06-11"), std::string::npos) << diz;
  EXPECT_NE(diz.find("for Cinder BBS"), std::string::npos) << diz;
  for (const std::string& line : lines_of(diz)) EXPECT_LE(line.size(), 45u) << line;
  EXPECT_EQ(member(folder / "mine.zip", "KILNINTR.EXE"), text_of(exe));

  // The renders are render's own.
  ASSERT_EQ(test_shell::run({kAnsintro, "render", folder / "MINE.EXE", "-o", folder / "mine.ans"}).exit_code, 0);
  EXPECT_EQ(member(folder / "mine.zip", "KILNINTR.ANS"), test_shell::read_file(folder / "mine.ans"));
  if (has_page) {
    ASSERT_EQ(test_shell::run({kAnsintro, "render", folder / "MINE.EXE", "-o", folder / "mine.html"}).exit_code, 0);
    EXPECT_EQ(member(folder / "mine.zip", "KILNINTR.HTM"), test_shell::read_file(folder / "mine.html"));
  }

  // The same EXE gives the same zip in any time zone.
  const auto again = test_shell::run({kAnsintro, "pack", folder / "MINE.EXE", "-o", folder / "again.zip"},
                                     {"TZ=Pacific/Kiritimati"});
  ASSERT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(test_shell::read_file(folder / "again.zip"), test_shell::read_file(folder / "mine.zip"));

  if (dosbox::executable().empty()) GTEST_SKIP() << "DOSBox is not installed (Debian package dosbox)";
  // DOS loads the image alone: the program taken out of the zip writes its stream, SAUCE or not.
  auto result = dosbox::run({"KILNINTR.EXE > OUT.TXT", "IF ERRORLEVEL 1 GOTO nonzero", "ECHO zero> RC.TXT", "GOTO end",
                             ":nonzero", "ECHO nonzero> RC.TXT", ":end"},
                            {{"KILNINTR.EXE", member(folder / "mine.zip", "KILNINTR.EXE")}}, "max");
  ASSERT_EQ(result.exit_code, 0) << result.log;
  EXPECT_EQ(result.files["RC.TXT"], "zero\r\n");
  const std::vector<std::uint8_t> stream = stream::stream_of_executable(io::read_file(ANSINTRO_BINARY_DIR "/INTRO.EXE"));
  EXPECT_EQ(result.files["OUT.TXT"], text_of(stream));
}

TEST(PackCommand, RefusesWhatItCannotPackAndLeavesNothing) {
  test_shell::TempFolder folder;
  test_shell::write_file(folder / "MINE.EXE", credited_intro());
  const struct {
    std::vector<std::string> argv;
    std::string said;
  } cases[] = {
      {{"pack", folder / "missing.exe", "-o", folder / "out.zip"}, "missing.exe"},
      {{"pack", folder / "MINE.EXE", "-o", folder / "MINE.EXE"}, "would overwrite the input EXE"},
      {{"pack", folder / "MINE.EXE"}, "--output is required"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = {kAnsintro};
    argv.insert(argv.end(), c.argv.begin(), c.argv.end());
    const auto r = test_shell::run(argv);
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "out.zip"));
  EXPECT_EQ(test_shell::read_file(folder / "MINE.EXE"), text_of(credited_intro()));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// A signal while the renders are being made ends the command as it would have and takes the
// renders' folder with it, as it takes the outputs' temporary files.
TEST(PackCommand, ASignalLeavesNoRendersBehind) {
  test_shell::TempFolder folder;
  test_shell::TempFolder scratch;  // the pack's temporary folder goes here (TMPDIR)
  test_shell::write_file(folder / "MINE.EXE", credited_intro());
  const auto r = test_shell::run(
      {"sh", "-c",
       "TMPDIR=\"$2\" \"$0\" pack \"$1/MINE.EXE\" -o \"$1/mine.zip\" 2>/dev/null & pid=$!\n"
       "i=0; until ls \"$2\"/ansintro-*/*.ANS >/dev/null 2>&1 || [ $i -ge 600 ]; do sleep 0.01; i=$((i+1)); done\n"
       "kill -s TERM $pid; wait $pid; echo \"status $?\"",
       kAnsintro, folder.path(), scratch.path()});
  EXPECT_EQ(r.out, "status " + std::to_string(128 + SIGTERM) + "\n") << r.err;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "mine.zip"));
}

}  // namespace
