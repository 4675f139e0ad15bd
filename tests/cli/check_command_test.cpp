// `ansintro check` as a user runs it: good streams, executables and bad input of every kind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/ansintro.h"
#include "tests/support/shell.h"

namespace {

namespace fs = std::filesystem;

// Writes small input files, runs `ansintro check` on them through a shell and looks for fragments
// of the report in its output. The inputs go into one folder that the tests share and do not
// clear, so a name used by one test must not be reused by another, and missing.stream must never
// be written. The exit code sorts the outcomes: 0 when the rules are kept, 1 when the content is
// refused, 2 when the path cannot be read as a file.
const fs::path kFolder = fs::path(ANSINTRO_BINARY_DIR) / "test-files" / "check";
// `args` is a shell command line's tail; standard output and error come back as one text.
test_shell::Outcome run(const std::string& args) { return test_shell::ansintro(args + " 2>&1"); }

// Creates the shared folder on demand, so a test can run alone; the returned path goes between
// single quotes on a shell command line.
std::string write(const std::string& name, const std::string& bytes) {
  fs::create_directories(kFolder);
  const fs::path path = kFolder / name;
  test_shell::write_file(path, bytes);
  return path.string();
}

// Counts occurrences of the needle, which equals the number of lines only while the needle stands
// at most once on a line.
std::size_t count_lines(const std::string& s, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = s.find(needle); at != std::string::npos; at = s.find(needle, at + 1)) ++n;
  return n;
}

// It adds up to 57 bytes, with two CR LF pairs that part it into 3 lines and three SGR sequences,
// the figures the tests expect. From the top left, the line feed and 22 down lead to row 24, 39
// right to column 40 and 11 up to row 13.
const std::string kGoodStream =
    "\x1b[2J\r\n\x1b[255D\x1b[22B\x1b[255D\x1b[39C\x1b[11A\x1b[0;1;30;47m\xB0\x1b[0m\xDC\r\n\x1b[0m";

TEST(CheckCommand, Files) {
  struct Row {
    const char* name;
    std::string file;  // path given to check
    int exit_code;
    std::vector<std::string> says;
  };
  const std::string good = write("good.stream", kGoodStream);
  // One fault of each kind at a known offset: the 13 characters of "Hello, world." put the LF at
  // 13, the $ follows at 25 and the BEL ends the text at 28.
  const std::string text = write("text.txt", "Hello, world.\nThis costs $5.\a");
  const std::string empty = write("empty.stream", "");
  // Only the MZ signature is right; the 300 NULs after it hold no stream.
  const std::string fake_exe = write("fake.exe", "MZ" + std::string(300, '\0'));
  const std::vector<Row> rows = {
      {"a good stream", good, 0,
       {"good.stream: the stream keeps every rule", "bytes: 57", "stream lines: 3", "SGR: 3"}},
      {"a text file", text, 1,
       {"offset 13: LF without CR before it", "offset 25: byte 24h", "offset 28: control byte 07h",
        "breaks 3 rules"}},
      {"an empty file", empty, 1, {"empty.stream: the file is empty, so it holds no stream"}},
      {"an executable of another kind", fake_exe, 1, {"fake.exe: an MZ executable, but not one that holds a stream"}},
      {"a missing file", (kFolder / "missing.stream").string(), 2, {"missing.stream", "cannot open"}},
      {"a folder", kFolder.string(), 2, {"is a folder, not a file"}},
  };
  for (const Row& r : rows) {
    const test_shell::Outcome result = run("check '" + r.file + "'");
    EXPECT_EQ(result.exit_code, r.exit_code) << r.name << "\n" << result.out;
    for (const std::string& s : r.says) {
      EXPECT_NE(result.out.find(s), std::string::npos) << r.name << ": no \"" << s << "\" in\n" << result.out;
    }
  }
}

TEST(CheckCommand, ReadsTheStreamInsideAnExecutable) {
  const std::string stream = write("inside.stream", kGoodStream);
  const std::string exe = (kFolder / "INSIDE.EXE").string();
  ASSERT_EQ(run("build --stream '" + stream + "' -o '" + exe + "'").exit_code, 0);
  const test_shell::Outcome result = run("check '" + exe + "'");
  EXPECT_EQ(result.exit_code, 0) << result.out;
  EXPECT_NE(result.out.find("the stream inside the executable keeps every rule"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("bytes: 57"), std::string::npos) << result.out;

  // Without a file, check reads the INTRO.EXE beside ansintro.
  const test_shell::Outcome beside = run("check");
  EXPECT_EQ(beside.exit_code, 0) << beside.out;
  EXPECT_NE(beside.out.find("/INTRO.EXE: the stream inside the executable keeps every rule"),
            std::string::npos)
      << beside.out;
}

// An art file is said to be art and judged as build would take it, as the logo and as the
// board; its SAUCE record is metadata, so none of its NULs is a control byte of a stream.
TEST(CheckCommand, ArtIsJudgedAsBuildWouldTakeIt) {
  // A SAUCE record is 128 bytes long, so the 14 characters given are followed by 114 NULs, which
  // would show up as control bytes if the record were read as stream.
  std::string record = "SAUCE00Harbour";
  record.resize(128, '\0');
  const std::string piece = write("piece.txt", "\x1b[13;40H\x1b[0;1;36mZ\x1a" + record);
  const test_shell::Outcome fits = run("check '" + piece + "'");
  EXPECT_EQ(fits.exit_code, 0) << fits.out;
  EXPECT_NE(fits.out.find("piece.txt: ANSI art of 1 picture cell (its SAUCE record is metadata, never drawn)"),
            std::string::npos)
      << fits.out;
  EXPECT_NE(fits.out.find("piece.txt: as the logo: keeps every rule (ansintro build --logo"), std::string::npos)
      << fits.out;
  EXPECT_NE(fits.out.find("piece.txt: as the board: keeps every rule"), std::string::npos) << fits.out;
  EXPECT_EQ(fits.out.find("control byte"), std::string::npos) << fits.out;

  // The dollars break a rule in either scene, so their message comes twice; row 12 is a second
  // problem for the board alone. The closing move to row 25, column 80 draws nothing and adds no
  // problem.
  const std::string bad = write("bad.ans", "\x1b[12;1H$$$\x1b[25;80H");
  const test_shell::Outcome refused = run("check '" + bad + "'");
  EXPECT_EQ(refused.exit_code, 1) << refused.out;
  EXPECT_EQ(count_lines(refused.out, "bad.ans: row 12, columns 1-3: a $ (24h)"), 2u) << refused.out;
  EXPECT_NE(refused.out.find("bad.ans: as the board: 2 problems"), std::string::npos) << refused.out;
  EXPECT_NE(refused.out.find("the board leaves row 12 blank"), std::string::npos) << refused.out;

  // The CR takes the cursor back to column 1 and the LF on the last row scrolls, hence the place
  // named below.
  const test_shell::Outcome scrolls = run("check '" + write("scrolls.ans", "\x1b[25;1HX\r\n") + "'");
  EXPECT_EQ(scrolls.exit_code, 1) << scrolls.out;
  EXPECT_NE(scrolls.out.find("scrolls.ans: row 25, column 1: the line feed at the end"), std::string::npos)
      << scrolls.out;

  const test_shell::Outcome png = run("check '" + write("logo.png", "\x89PNG\r\n\x1a\n") + "'");
  EXPECT_EQ(png.exit_code, 1);
  EXPECT_NE(png.out.find("logo.png: a PNG image, not a screen stream or ANSI art"), std::string::npos) << png.out;
}

TEST(CheckCommand, TenMegabytesOfRandomBytes) {
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(20261222);
  std::string bytes(10 * 1024 * 1024, '\0');
  for (char& b : bytes) b = static_cast<char>(random() & 0xFFu);
  const std::string path = write("random.bin", bytes);
  const test_shell::Outcome result = run("check '" + path + "'");
  EXPECT_EQ(result.exit_code, 1);
  // The listing stops at 100 problems and sums up the others in a " more (" line, while the byte
  // count still covers the whole file: 10 * 1024 * 1024 = 10485760.
  EXPECT_EQ(count_lines(result.out, "random.bin: offset "), 100u) << result.out.substr(0, 2000);
  EXPECT_NE(result.out.find(" more ("), std::string::npos);
  EXPECT_NE(result.out.find("bytes: 10485760"), std::string::npos);
  // The EXPECT checks above do not end the test, so the 10 MiB file is removed even when one of
  // them fails.
  fs::remove(path);
}

}  // namespace
