// The one error type and the one file reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "io/error.h"
#include "io/printable.h"
#include "io/read_file.h"
#include "tests/support/shell.h"

namespace {

TEST(IoPrintable, ShowsControlBytesEscapedAndKeepsText) {
  const std::pair<std::string, std::string> cases[] = {
      {"logo.ans", "logo.ans"},
      {"\x1b]0;OWNED\x07.ans", "\\e]0;OWNED\\x07.ans"},       // a title set, shown, not done
      {"a\nb\tc\rd\x7f", "a\\nb\\tc\\rd\\x7F"},
      {"\xc2\x9b" "31m", "\\u009B31m"},                       // CSI as a UTF-8 C1 control
      {"\x9b" "31m", "\\x9B31m"},                              // CSI as a raw 8-bit byte
      {"caf\xc3\xa9 \xe2\x96\x88 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x96\x88 \xf0\x9f\x98\x80"},  // é █ 😀 kept
      {"cut\xe2\x96", "cut\\xE2\\x96"},                       // a sequence cut short
      {"\xc0\xaf", "\\xC0\\xAF"},                             // an overlong '/'
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(io::printable(text), shown) << text;
}

TEST(IoError, SaysThePlaceAsFarAsItIsKnown) {
  struct Case {
    const char* file;
    int row, column, last_column;
    long long offset;
    const char* said;
  };
  const Case cases[] = {
      {"logo.ans", 12, 5, 0, -1, "logo.ans: row 12, column 5: a rule"},
      {"logo.ans", 12, 5, 9, -1, "logo.ans: row 12, columns 5-9: a rule"},
      {"logo.ans", 25, 0, 0, -1, "logo.ans: row 25: a rule"},
      {"logo.ans", 0, 0, 0, -1, "logo.ans: a rule"},
      {"s.bin", 0, 0, 0, 0, "s.bin: offset 0: a rule"},
      {"", 0, 0, 0, -1, "a rule"},
  };
  for (const Case& c : cases) {
    const io::Error error(io::kExitRuleBroken, {c.file, c.row, c.column, c.last_column, c.offset}, "a rule");
    EXPECT_EQ(std::string(error.what()), c.said);
    EXPECT_EQ(error.exit_code(), io::kExitRuleBroken);
    EXPECT_EQ(error.rule(), "a rule");
  }
}

// Several problems: one a line, each with its hint, the first 20 of each file and then a count.
TEST(IoError, SaysEachProblemOnItsOwnLineAndCountsWhatIsCut) {
  std::vector<io::Problem> problems;
  for (int row = 1; row <= 22; ++row) problems.push_back({{"a.ans", row, 1}, "bad", "mend it"});
  problems.push_back({{"b.ans"}, "worse"});
  const io::Error error = io::broken_rules(problems);
  const std::vector<std::string> lines = error.lines();
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[0], "a.ans: row 1, column 1: bad; mend it");
  EXPECT_EQ(lines[20], "a.ans: ... and 2 more (22 in all)");
  EXPECT_EQ(lines[21], "b.ans: worse");
  EXPECT_EQ(std::string(error.what()).find("b.ans: worse"), std::string(error.what()).rfind('\n') + 1);
  // Problems without a file all take it.
  const io::Error unplaced = io::broken_rules({{{}, "one"}, {{}, "two"}}).in_file("s.bin");
  EXPECT_EQ(std::string(unplaced.what()), "s.bin: one\ns.bin: two");
}

// A problem found in bytes before their file is known takes the file later; one that already
// names its file keeps it.
TEST(IoError, TakesItsFileOnlyWhenItHasNone) {
  const io::Error unplaced(io::kExitRuleBroken, {}, "holds 24h");
  const io::Error placed = unplaced.in_file("s.bin");
  EXPECT_EQ(std::string(placed.what()), "s.bin: holds 24h");
  EXPECT_EQ(placed.exit_code(), io::kExitRuleBroken);
  EXPECT_EQ(std::string(placed.in_file("other.bin").what()), "s.bin: holds 24h");
}

TEST(ReadFile, ReadsEveryByteAndNamesTheFileWhenItCannot) {
  test_shell::TempFolder folder;
  const std::string bytes("MZ\0\x1A\xFF", 5);
  test_shell::write_file(folder / "a.bin", bytes);
  const auto read = io::read_file(folder / "a.bin");
  EXPECT_EQ(std::string(read.begin(), read.end()), bytes);

  struct Case {
    std::string path, said;
  };
  const Case cases[] = {
      {folder / "missing.bin", folder / "missing.bin: cannot open: No such file or directory"},
      {folder.path(), folder.path() + ": cannot read: Is a directory"},
  };
  for (const Case& c : cases) {
    try {
      io::read_file(c.path);
      ADD_FAILURE() << c.path << " was read";
    } catch (const io::Error& e) {
      EXPECT_EQ(std::string(e.what()), c.said);
      EXPECT_EQ(e.exit_code(), io::kExitCannotRun);
    }
  }
}

// The cap is checked against a regular file's size: 256 MiB is read, one byte more is not.
TEST(ReadFile, TheCapIsTheLastSizeRead) {
  test_shell::TempFolder folder;
  const std::string path = folder / "big.bin";
  test_shell::write_file(path, "");
  std::filesystem::resize_file(path, io::kMaxFileBytes + 1);  // sparse: no disk is used
  EXPECT_THROW(io::read_file(path), io::Error);
  std::filesystem::resize_file(path, io::kMaxFileBytes);
  EXPECT_EQ(io::read_file(path).size(), io::kMaxFileBytes);
}

}  // namespace
