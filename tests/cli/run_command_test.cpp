// `ansintro run`: output, return code, trace and statistics, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "emu/machine.h"
#include "io/read_file.h"
#include "stream/executable.h"
#include "tests/support/ansintro.h"
#include "tests/support/shell.h"

namespace {

using test_shell::kAnsintro;
using test_shell::kIntro;

std::string intro_stream() {
  auto s = stream::stream_of_executable(io::read_file(kIntro));
  return {s.begin(), s.end()};
}

std::size_t count_lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

TEST(RunCommand, WritesTheStreamAndReturnsTheReturnCode) {
  auto explicit_exe = test_shell::run({kAnsintro, "run", kIntro});
  EXPECT_EQ(explicit_exe.exit_code, 0) << explicit_exe.err;
  EXPECT_EQ(explicit_exe.out, intro_stream());
  EXPECT_EQ(explicit_exe.err, "");
  // Without an argument: the INTRO.EXE the build put beside ansintro.
  auto default_exe = test_shell::run({kAnsintro, "run"});
  EXPECT_EQ(default_exe.exit_code, 0) << default_exe.err;
  EXPECT_EQ(default_exe.out, intro_stream());

  auto other = test_shell::run({kAnsintro, "run", ANSINTRO_BINARY_DIR "/tests/fixtures/exit_code.exe"});
  EXPECT_EQ(other.exit_code, 7);
  EXPECT_EQ(other.out, "ok");
}

TEST(RunCommand, TraceAndStats) {
  test_shell::TempFolder folder;
  auto r = test_shell::run({kAnsintro, "run", "--stats", "--trace", folder / "trace.txt", kIntro});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, intro_stream());
  EXPECT_NE(r.err.find("port accesses: 131072\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("bytes written: " + std::to_string(intro_stream().size()) + "\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("instructions executed: "), std::string::npos) << r.err;
  const std::string trace = test_shell::read_file(folder / "trace.txt");
  EXPECT_EQ(count_lines(trace), 131072u + 3);  // every access, then three interrupts
  EXPECT_EQ(trace.substr(0, trace.find('\n')).substr(trace.find(' ')), " out 03C7 FF");
  EXPECT_NE(trace.find(" int 10 AX=0003 "), std::string::npos);
  EXPECT_NE(trace.find(" int 21 AX=4C00 "), std::string::npos);
}

TEST(RunCommand, HarnessStopIsExitThreeWithThePlace) {
  auto r = test_shell::run({kAnsintro, "run", ANSINTRO_BINARY_DIR "/tests/fixtures/unexpected_interrupt.exe"});
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(count_lines(r.err), 1u) << r.err;
  EXPECT_NE(r.err.find("INT 16h"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("CS:IP 0110:0002"), std::string::npos) << r.err;
}

// The bytes DOS loads of an executable: ansintro build appends a SAUCE record after them.
std::size_t load_image_size(const std::string& exe) {
  const std::vector<std::uint8_t> bytes(exe.begin(), exe.end());
  return stream::load_image(bytes).size();
}

std::string word_patched(std::string bytes, std::size_t at, unsigned value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
  return bytes;
}

TEST(RunCommand, BadInputIsOneLineAndExitTwo) {
  test_shell::TempFolder folder;
  const std::string intro = test_shell::read_file(kIntro);
  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;
  };
  const Case cases[] = {
      {"empty.exe", "", "not an MZ executable"},
      {"text.exe", "hello, world\n", "not an MZ executable"},
      {"short.exe", "MZ\x10\x00\x01\x00", "truncated MZ header"},
      {"cut.exe", intro.substr(0, load_image_size(intro) - 10), "truncated: the MZ header gives"},
      {"pages.exe", word_patched(intro, 4, 0), "impossible file size"},
      {"hdrsize.exe", word_patched(intro, 8, 0xFFFF), "header size"},
      {"reltable.exe", word_patched(intro, 6, 200), "relocation table (200 entries"},
      {"reloc.exe", word_patched(word_patched(intro, 28, 0xFFF0), 30, 0x0100),
       "relocation 0 at 0100:FFF0 points outside"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / c.name;
    test_shell::write_file(path, c.bytes);
    auto r = test_shell::run({kAnsintro, "run", path, "--trace", path + ".trace"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists(path + ".trace")) << "a trace of a program that never ran";
    EXPECT_EQ(count_lines(r.err), 1u) << r.err;
    EXPECT_EQ(r.err.rfind("ansintro run: " + path + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
  }
  auto directory = test_shell::run({kAnsintro, "run", folder.path()});
  EXPECT_EQ(directory.exit_code, 2);
  EXPECT_EQ(directory.err, "ansintro run: " + folder.path() + ": cannot read: Is a directory\n");
  auto missing = test_shell::run({kAnsintro, "run", folder / "missing.exe"});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(missing.err, "ansintro run: " + (folder / "missing.exe") + ": cannot open: No such file or directory\n");
  // A negative budget would otherwise be read as the largest count there is.
  auto negative = test_shell::run({kAnsintro, "run", folder / "reloc.exe", "--budget", "-1"});
  EXPECT_NE(negative.exit_code, 0);
  EXPECT_NE(negative.err.find("--budget"), std::string::npos) << negative.err;
}

TEST(RunCommand, HelpNamesTheExitCodes) {
  auto r = test_shell::run({kAnsintro, "run", "--help"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("3 the harness stopped"), std::string::npos) << r.out;
}

// A command line CLI11 refuses is input we cannot run: exit 2 like any other, with the
// option named; asking for help is not a mistake.
TEST(AnsintroCommandLine, MistakesAreExitTwoAndHelpIsZero) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* said;
  };
  const Case cases[] = {
      {{"run", "--budget", "many"}, 2, "--budget"},
      {{"check", "--no-such-flag"}, 2, "--no-such-flag"},
      {{"build", "--seed", "-1"}, 2, "--seed"},
      {{"render"}, 2, "--output"},
      {{}, 2, "subcommand"},
      {{"--help"}, 0, "Subcommands"},
      {{"play", "--help"}, 0, "--baud"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv{kAnsintro};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const auto r = test_shell::run(argv);
    SCOPED_TRACE(argv.size() > 1 ? argv[1] : "(none)");
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_NE((r.out + r.err).find(c.said), std::string::npos) << r.out << r.err;
  }
}

// Files are read whole; one far larger than any program, stream or picture (or a device that
// never ends) is refused before it takes all memory.
TEST(AnsintroCommandLine, AFileTooBigToBeAnythingIsRefused) {
  test_shell::TempFolder folder;
  const std::string huge = folder / "huge.bin";
  test_shell::write_file(huge, "");
  std::filesystem::resize_file(huge, std::uintmax_t{300} << 20);  // sparse: no disk is used
  for (const char* command : {"check", "run"}) {
    const auto r = test_shell::run({kAnsintro, command, huge});
    SCOPED_TRACE(command);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find(huge + ": larger than 256 MiB"), std::string::npos) << r.err;
  }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // AddressSanitizer reserves more address space than any limit here
#else
constexpr bool kSanitized = false;
#endif

// `command` run under a 150 MB address space limit, as a small container would impose.
test_shell::Outcome run_in_150_mb(const std::string& command) {
  return test_shell::run({"/bin/sh", "-c", "ulimit -v 150000 && exec " + command});
}

// Every input goes through the one reader: a file over the cap is refused from its size, before
// any of it is read, so even a machine without that much memory says why; and a file that
// fits the cap but not the memory is said to be out of memory, with exit 2, in every
// subcommand.
TEST(AnsintroCommandLine, FilesAreRefusedByTheirSizeAndMemoryRunningOutIsSaidPlainly) {
  if (kSanitized) GTEST_SKIP() << "a memory limit and AddressSanitizer do not mix";
  test_shell::TempFolder folder;
  const std::string huge = folder / "huge.bin";
  const std::string big = folder / "big.bin";
  for (const auto& [path, mib] : {std::pair{huge, 300}, std::pair{big, 200}}) {
    test_shell::write_file(path, "");
    std::filesystem::resize_file(path, std::uintmax_t(mib) << 20);  // sparse: no disk is used
  }
  const std::string out = folder / "OUT.EXE";
  struct Case {
    std::string command;  // FILE stands for the input
    std::string name;     // what the message is prefixed with
  };
  const Case cases[] = {
      {"check FILE", "check"},
      {"run FILE", "run"},
      {"build --stream FILE -o " + out, "build"},
      {"build --logo FILE -o " + out, "build"},
      {"render FILE -o " + folder / "out.png", "render"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    auto with = [&](const std::string& file) {
      std::string command = c.command;
      command.replace(command.find("FILE"), 4, file);
      return run_in_150_mb(kAnsintro + " " + command);
    };
    const auto refused = with(huge);
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_EQ(refused.err, "ansintro " + c.name + ": " + huge + ": larger than 256 MiB, too big to be a program, "
                           "stream or picture\n");
    const auto starved = with(big);
    EXPECT_EQ(starved.exit_code, 2);
    EXPECT_EQ(starved.err, "ansintro " + c.name + ": out of memory\n");
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

// DOS loads a program whose header starts "ZM" as well as "MZ": every command takes such a
// file for a program (play tells a program from art as render does, through the same input).
TEST(AnsintroCommandLine, AnExecutableSignedZmIsAProgramToEveryCommand) {
  test_shell::TempFolder folder;
  std::string exe = test_shell::read_file(ANSINTRO_BINARY_DIR "/tests/fixtures/exit_code.exe");
  ASSERT_EQ(exe.substr(0, 2), "MZ");
  exe[0] = 'Z';
  exe[1] = 'M';
  const std::string zm = folder / "zm.exe";
  test_shell::write_file(zm, exe);

  const auto run = test_shell::run({kAnsintro, "run", zm});
  EXPECT_EQ(run.exit_code, 7) << run.err;
  EXPECT_EQ(run.out, "ok");
  const auto render = test_shell::run({kAnsintro, "render", zm, "-o", folder / "zm.png"});
  EXPECT_EQ(render.exit_code, 0) << render.err;
  EXPECT_TRUE(std::filesystem::exists(folder / "zm.png"));
  const auto check = test_shell::run({kAnsintro, "check", zm});
  EXPECT_EQ(check.exit_code, 1);
  EXPECT_NE(check.out.find("zm.exe: an MZ executable, but not one that holds a stream"), std::string::npos)
      << check.out;
}

// Installed, the program sits in PREFIX/share/ansintro beside PREFIX/bin; the subcommands find
// it there when no INTRO.EXE stands beside the binary.
TEST(AnsintroCommandLine, FindsTheInstalledProgram) {
  test_shell::TempFolder prefix;
  namespace fs = std::filesystem;
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share/ansintro");
  fs::copy_file(kAnsintro, prefix / "bin/ansintro");
  fs::permissions(prefix / "bin/ansintro", fs::perms::owner_all);
  fs::copy_file(kIntro, prefix / "share/ansintro/INTRO.EXE");
  const auto r = test_shell::run({prefix / "bin/ansintro", "check"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("share/ansintro/INTRO.EXE"), std::string::npos) << r.out;
}

}  // namespace
