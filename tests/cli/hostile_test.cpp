// The command under hostile and careless use: programs that write without end, outputs that
// fail, a terminal on standard output, control bytes in file names, and command lines that
// are wrong in small ways.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ansintro.h"
#include "tests/support/shell.h"

namespace {

namespace fs = std::filesystem;

using test_shell::kAnsintro;
using test_shell::kIntro;
const std::string kFixtures = ANSINTRO_BINARY_DIR "/tests/fixtures/";

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// argv run by sh with its own redirections: "$0" is ansintro, "$1" onwards the words given.
test_shell::Outcome shell(const std::string& script, const std::vector<std::string>& words = {}) {
  std::vector<std::string> argv = {"sh", "-c", script, kAnsintro};
  argv.insert(argv.end(), words.begin(), words.end());
  return test_shell::run(argv);
}

TEST(HostileProgram, OutputIsCappedInEveryCommandAndRunCanLiftTheCap) {
  const std::string flood = kFixtures + "output_flood.exe";
  test_shell::TempFolder folder;
  // The file size limit (32 MiB or more, as the shell counts blocks) keeps a regression from
  // filling the disk.
  auto r = shell("ulimit -f 65536; exec \"$0\" run \"$1\" > \"$2\"", {flood, folder / "out"});
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_TRUE(has(r.err, "output limit: the program wrote more than 16 MiB")) << r.err;
  EXPECT_LE(fs::file_size(folder / "out"), std::uintmax_t{16} << 20);

  r = shell("ulimit -f 65536; exec \"$0\" run --no-output-limit --budget 3000 \"$1\" > \"$2\"", {flood, folder / "out"});
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_TRUE(has(r.err, "runaway")) << r.err;  // 750 calls of 32,000 bytes: 24 MB
  EXPECT_GT(fs::file_size(folder / "out"), std::uintmax_t{16} << 20);

  r = test_shell::run({kAnsintro, "render", flood, "-o", folder / "flood.png"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_TRUE(has(r.err, "output limit")) << r.err;
  r = test_shell::run({kAnsintro, "render", kFixtures + "palette_flood.exe", "-o", folder / "palette.png"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_TRUE(has(r.err, "palette limit: the program changed the palette more than 65,536 times")) << r.err;
  EXPECT_FALSE(fs::exists(folder / "flood.png") || fs::exists(folder / "palette.png"));
}

// A divide the host cannot do (word IDIV of 80000000h by -1) is the 8086's divide error in
// every command that runs a program, and a loop of long string instructions is a runaway at
// the default budget.
TEST(HostileProgram, DivideOverflowAndLongStringLoopsAreStopsNotCrashes) {
  const std::string idiv = kFixtures + "idiv_word_overflow.exe";
  auto r = test_shell::run({kAnsintro, "run", idiv});
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_TRUE(has(r.err, "CPU fault: divide error (interrupt 00h) at CS:IP 0110:0008")) << r.err;
  test_shell::TempFolder folder;
  for (const char* name : {"x.png", "x.gif", "x.cast"}) {
    r = test_shell::run({kAnsintro, "render", idiv, "-o", folder / name});
    EXPECT_EQ(r.exit_code, 2) << name;
    EXPECT_TRUE(has(r.err, "divide error")) << r.err;
    EXPECT_FALSE(fs::exists(folder / name));
  }
  r = test_shell::run({kAnsintro, "run", kFixtures + "rep_runaway.exe"});
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_TRUE(has(r.err, "runaway: the instruction budget of 100000000 ran out")) << r.err;
}

TEST(FailedWrites, AreErrorsNotSuccess) {
  const std::vector<std::string> scripts = {
      "exec \"$0\" run \"$1\" > /dev/full",
      "exec \"$0\" run --trace /dev/full \"$1\" > /dev/null",
      "exec \"$0\" check \"$1\" > /dev/full",
      "exec \"$0\" run \"$1\" >&-",
      "exec \"$0\" --help > /dev/full",
  };
  for (const std::string& script : scripts) {
    SCOPED_TRACE(script);
    const auto r = shell(script, {kIntro});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_TRUE(has(r.err, "cannot write: ")) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;  // said once
  }
}

TEST(Terminal, RunSendsTheProgramsBytesToATerminalOnlyWithRaw) {
  // script(1) gives the command a terminal of its own; -e returns the command's exit code.
  const auto refused = test_shell::run({"script", "-qec", kAnsintro + " run " + kIntro, "/dev/null"});
  EXPECT_EQ(refused.exit_code, 2) << refused.out;
  EXPECT_TRUE(has(refused.out, "standard output is a terminal")) << refused.out;
  EXPECT_FALSE(has(refused.out, "\x1b[2J")) << refused.out;

  const auto raw = test_shell::run({"script", "-qec", kAnsintro + " run --raw " + kFixtures + "exit_code.exe", "/dev/null"});
  EXPECT_EQ(raw.exit_code, 7) << raw.out;
  EXPECT_TRUE(has(raw.out, "ok")) << raw.out;

  // play, refusing a pipe, points to render rather than to a raw dump.
  const auto play = test_shell::run({kAnsintro, "play", kIntro});
  EXPECT_EQ(play.exit_code, 2);
  EXPECT_FALSE(has(play.err, "ansintro run")) << play.err;
}

TEST(FileNames, ReachMessagesWithTheirControlBytesEscaped) {
  test_shell::TempFolder folder;
  const std::string hostile = folder / "\x1b]0;OWNED\x07.ans";
  test_shell::write_file(hostile, "\x1b[2Jhi\r\n");
  struct Case {
    std::vector<std::string> argv;
    std::string test_shell::Outcome::*said;
  };
  const Case cases[] = {
      {{kAnsintro, "build", "--logo", folder / "\x1b]0;OWNED\x07-missing.ans"}, &test_shell::Outcome::err},
      {{kAnsintro, "build", "--stream", hostile, "-o", folder / "\x1b[31mred.exe"}, &test_shell::Outcome::err},
      {{kAnsintro, "check", hostile}, &test_shell::Outcome::out},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argv[1]);
    const auto r = test_shell::run(c.argv);
    const std::string& said = r.*c.said;
    EXPECT_TRUE(has(said, "\\e]0;OWNED\\x07") || has(said, "\\e[31mred.exe")) << said;
    EXPECT_EQ(r.out.find_first_of("\x1b\x07"), std::string::npos);
    EXPECT_EQ(r.err.find_first_of("\x1b\x07"), std::string::npos);
  }
}

TEST(CommandLine, SmallMistakesGetPlainMessages) {
  struct Case {
    std::vector<std::string> argv;
    int exit_code;
    const char* said;  // on standard output for --version, standard error otherwise
  };
  const Case cases[] = {
      {{"--version"}, 0, "ansintro 1.0"},
      {{"bogus"}, 2, "ansintro: bogus is not a subcommand; the subcommands are run, build, check, play, render, pack"},
      {{"build", "-o", ""}, 2, "ansintro build: -o names no file"},
      {{"run", "--budget=-1"}, 2, "-1 is not a count of instructions (a whole number from 0 to 18446744073709551615)"},
      {{"render", "-o", "x.gif", "--ips", "1e-320"}, 2, "the run lasts more seconds than can be counted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argv[0]);
    std::vector<std::string> argv = {kAnsintro};
    argv.insert(argv.end(), c.argv.begin(), c.argv.end());
    const auto r = test_shell::run(argv);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_TRUE(has(c.exit_code == 0 ? r.out : r.err, c.said)) << r.out << r.err;
    EXPECT_LT(r.err.size(), 300u) << r.err;  // no range of 300 digits
    EXPECT_FALSE(has(r.err, "inf ")) << r.err;
  }
}

// A refused flag value is said as every other failure is: one line under the command's prefix,
// whichever flag and whichever check refuses it.
TEST(CommandLine, AFlagValueIsRefusedInOneWay) {
  struct Case {
    std::vector<std::string> argv;
    std::string said;
  };
  const Case cases[] = {
      {{"play", "--baud", "4800"}, "ansintro play: --baud 4800 is not a serial line speed; use 300, 1200, 2400, "
                                   "9600, 14400, 19200, 28800, 38400, 57600 or 115200, or --cps for any other speed"},
      {{"play", "--fps", "0"}, "ansintro play: --fps: 0 is not a number from 1 to 1000"},
      {{"render", "-o", "x.gif", "--cps", "nan"}, "ansintro render: --cps: nan is not a number above 0"},
      {{"run", "--budget", "many"},
       "ansintro run: --budget: many is not a count of instructions (a whole number from 0 to 18446744073709551615)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argv[0] + " " + c.argv[1]);
    std::vector<std::string> argv = {kAnsintro};
    argv.insert(argv.end(), c.argv.begin(), c.argv.end());
    const auto r = test_shell::run(argv);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, c.said + "\n");
  }
}

// What a command reports besides its failures, its figures included, is under its prefix too.
TEST(CommandLine, EveryLineOnStandardErrorIsUnderThePrefix) {
  test_shell::TempFolder folder;
  const auto run = test_shell::run({kAnsintro, "run", "--stats", "--trace", folder / "t.txt", kIntro});
  const auto build = test_shell::run({kAnsintro, "build", "-o", folder / "OUT.EXE"});
  for (const auto& [command, r] : {std::pair{"run", run}, std::pair{"build", build}}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_GE(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
    for (std::size_t at = 0; at < r.err.size(); at = r.err.find('\n', at) + 1)
      EXPECT_EQ(r.err.compare(at, 10 + std::string(command).size(), "ansintro " + std::string(command) + ":"), 0)
          << r.err.substr(at, r.err.find('\n', at) - at);
  }
}

TEST(BuildStream, AStreamThatBreaksRulesWarnsOrWithStrictIsRefused) {
  test_shell::TempFolder folder;
  test_shell::write_file(folder / "bells.bin", std::string(8, '\x07'));
  auto r = test_shell::run({kAnsintro, "build", "--stream", folder / "bells.bin", "-o", folder / "OUT.EXE"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(has(r.err, "warning: " + folder / "bells.bin" + ": offset 0: control byte 07h")) << r.err;
  EXPECT_TRUE(has(r.err, "breaks 8 rules")) << r.err;
  EXPECT_TRUE(fs::exists(folder / "OUT.EXE"));

  r = test_shell::run({kAnsintro, "build", "--strict", "--stream", folder / "bells.bin", "-o", folder / "STRICT.EXE"});
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_TRUE(has(r.err, "offset 4: control byte 07h")) << r.err;
  EXPECT_FALSE(fs::exists(folder / "STRICT.EXE"));

  // A stream that keeps every rule builds without a word beyond the summary.
  test_shell::write_file(folder / "clean.bin", "\x1b[2Jhi\r\n");
  r = test_shell::run({kAnsintro, "build", "--strict", "--stream", folder / "clean.bin", "-o", folder / "CLEAN.EXE"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
