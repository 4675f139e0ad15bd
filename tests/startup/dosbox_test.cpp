// Programs in a real DOS: DOSBox runs them with standard output redirected to a file.
#include <gtest/gtest.h>

#include "emu/machine.h"
#include "io/read_file.h"
#include "stream/executable.h"
#include "tests/support/dosbox.h"

namespace {

// Runs NAME.EXE in DOSBox; returns its redirected output and "zero"/"nonzero" for ERRORLEVEL.
std::pair<std::string, std::string> run_in_dos(const std::vector<std::uint8_t>& exe) {
  auto result = dosbox::run(
      {"PROG.EXE > OUT.TXT", "IF ERRORLEVEL 1 GOTO nonzero", "ECHO zero> RC.TXT", "GOTO end",
       ":nonzero", "ECHO nonzero> RC.TXT", ":end"},
      {{"PROG.EXE", std::string(exe.begin(), exe.end())}});
  EXPECT_EQ(result.exit_code, 0) << result.log;
  EXPECT_TRUE(result.files.count("OUT.TXT") && result.files.count("RC.TXT")) << result.log;
  std::string rc = result.files["RC.TXT"];
  if (rc.ends_with("\r\n")) rc.resize(rc.size() - 2);
  return {result.files["OUT.TXT"], rc};
}

TEST(Dosbox, IntroOutputIsTheStreamAndErrorlevelIsZero) {
  if (dosbox::executable().empty()) GTEST_SKIP() << "DOSBox is not installed (Debian package dosbox)";
  const auto exe = io::read_file(ANSINTRO_BINARY_DIR "/INTRO.EXE");
  const auto stream = stream::stream_of_executable(exe);
  auto [output, errorlevel] = run_in_dos(exe);
  EXPECT_EQ(output, std::string(stream.begin(), stream.end()));
  EXPECT_EQ(errorlevel, "zero");
}

// The same check on a program that returns 7 shows that the batch file tells the two apart.
TEST(Dosbox, NonZeroReturnCodeIsSeen) {
  if (dosbox::executable().empty()) GTEST_SKIP() << "DOSBox is not installed (Debian package dosbox)";
  auto [output, errorlevel] = run_in_dos(io::read_file(ANSINTRO_BINARY_DIR "/tests/fixtures/exit_code.exe"));
  EXPECT_EQ(output, "ok");
  EXPECT_EQ(errorlevel, "nonzero");
}

}  // namespace
