// `ansintro build --stream`: the executable it writes, and nothing at all when it fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "emu/machine.h"
#include "io/read_file.h"
#include "stream/executable.h"
#include "tests/shell.h"

namespace {

// Runs the ansintro binary as a child process and judges `build --stream` from outside, by exit
// code, by the text on standard error and by what stands in the folder afterwards. Each test has a
// TempFolder of its own, so an exact count of its entries shows stray files as well as missing
// ones. The good path compares the written file with what the library's own linker makes of the
// same stream.
const std::string kAnsintro = ANSINTRO_BINARY_DIR "/ansintro";

// Counts direct entries of whatever kind, a subfolder as one, so a leftover is noticed even when
// its name is not known beforehand.
std::size_t files_in(const std::string& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(BuildCommand, WritesTheLinkedExecutable) {
  test_shell::TempFolder folder;
  test_shell::write_file(folder / "s.bin", "\x1b[2Jhello\r\n");
  auto r = test_shell::run({kAnsintro, "build", "--stream", folder / "s.bin", "-o", folder / "OUT.EXE"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  auto expected = stream::link_executable(io::read_file(folder / "s.bin"));
  EXPECT_EQ(io::read_file(folder / "OUT.EXE"), expected);
  EXPECT_EQ(files_in(folder.path()), 2u);  // no temporary file left
}

TEST(BuildCommand, FailedBuildLeavesNoFile) {
  test_shell::TempFolder folder;
  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;
    int exit_code;
  };
  // Both files can be read but break a rule, hence exit code 1: the $ of "ab$c" is at offset 2,
  // and 65538 bytes are 3 more than 65535.
  const Case cases[] = {
      {"mark.bin", "ab$c", "24h at offset 2", 1},
      {"long.bin", std::string(65535 + 3, 'x'), "3 over the limit", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_shell::write_file(folder / c.name, c.bytes);
    auto r = test_shell::run({kAnsintro, "build", "--stream", folder / c.name, "-o", folder / "OUT.EXE"});
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_NE(r.err.find(folder / c.name), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "OUT.EXE"));
  }
  // Exit code 2 sets a file that cannot be opened or written apart from a broken rule, which gives
  // 1.
  auto missing = test_shell::run({kAnsintro, "build", "--stream", folder / "none.bin", "-o", folder / "OUT.EXE"});
  EXPECT_EQ(missing.exit_code, 2);
  test_shell::write_file(folder / "good.bin", "fine");
  auto no_folder = test_shell::run({kAnsintro, "build", "--stream", folder / "good.bin", "-o", folder / "no/such/OUT.EXE"});
  EXPECT_EQ(no_folder.exit_code, 2);
  EXPECT_NE(no_folder.err.find(folder / "no/such/OUT.EXE"), std::string::npos) << no_folder.err;
  // With --save-stream there are two outputs: when either cannot be written, neither is.
  const std::vector<std::vector<std::string>> two_outputs = {
      {"--save-stream", folder / "KEPT.BIN", "-o", folder / "no/such/OUT.EXE"},
      {"--save-stream", folder / "KEPT.BIN", "-o", folder.path()},
      {"--save-stream", folder.path(), "-o", folder / "OUT.EXE"},
  };
  for (const auto& outputs : two_outputs) {
    std::vector<std::string> argv = {kAnsintro, "build", "--stream", folder / "good.bin"};
    argv.insert(argv.end(), outputs.begin(), outputs.end());
    auto r = test_shell::run(argv);
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "KEPT.BIN")) << r.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "OUT.EXE")) << r.err;
  }
  // These are mark.bin, long.bin and good.bin; none.bin was never created.
  EXPECT_EQ(files_in(folder.path()), 3u);  // the stream files only
}

}  // namespace
