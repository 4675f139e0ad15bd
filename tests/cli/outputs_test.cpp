// Every subcommand's output files: where the bytes go (symlinks, devices, FIFOs, /dev), the
// modes they get, outputs that are inputs, and nothing left behind by a failure or a signal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "io/read_file.h"
#include "stream/executable.h"
#include "tests/support/ansintro.h"
#include "tests/support/shell.h"

namespace {

namespace fs = std::filesystem;

using test_shell::kAnsintro;
using test_shell::kIntro;
const std::string kRunaway = ANSINTRO_BINARY_DIR "/tests/fixtures/runaway.exe";
// Eleven bytes: a clear-screen sequence, "hello" and CR LF. Tests compare saved streams with it
// byte for byte, so a changed or lost control byte shows as well as changed text.
const std::string kStream = "\x1b[2Jhello\r\n";

// Links the stream in this process and returns the bytes as text, so tests can compare the whole
// file `build` wrote, not just its size. It holds while `build`, given nothing but the stream,
// links exactly the same bytes.
std::string exe_of_stream() {
  const auto exe = stream::link_executable(std::vector<std::uint8_t>(kStream.begin(), kStream.end()));
  return {exe.begin(), exe.end()};
}

// Directory iteration has no set order, so the names are sorted before tests compare them with
// fixed lists. Names that begin with a dot are listed too, which is how a forgotten `.ansintro-*`
// temporary makes a comparison fail. Subfolders are not entered.
std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// GoogleTest builds a new fixture for each test, so each one starts in its own folder with `s.bin`
// as the sole entry. Several tests rely on that when they compare the folder's full listing.
class Outputs : public ::testing::Test {
 protected:
  void SetUp() override { test_shell::write_file(folder / "s.bin", kStream); }
  // Puts the given arguments after a fixed, valid input, so a test states just its output flags.
  // Each string stays one argument: an empty one reaches the command as an empty file name.
  test_shell::Outcome build(const std::vector<std::string>& outputs) {
    std::vector<std::string> argv = {kAnsintro, "build", "--stream", folder / "s.bin"};
    argv.insert(argv.end(), outputs.begin(), outputs.end());
    return test_shell::run(argv);
  }
  test_shell::TempFolder folder;
};

TEST_F(Outputs, EveryOutputFollowsASymlinkToItsTarget) {
  // Each kind of output through a link to a file not there yet, and to one that is.
  struct Case {
    const char* name;
    std::vector<std::string> argv;  // "LINK" stands for the link's path
  };
  const Case cases[] = {
      {"build -o", {kAnsintro, "build", "--stream", folder / "s.bin", "-o", "LINK"}},
      {"build --save-stream", {kAnsintro, "build", "--stream", folder / "s.bin", "-o", folder / "x.exe", "--save-stream", "LINK"}},
      {"render -o", {kAnsintro, "render", kIntro, "--at", "0", "-o", "LINK"}},
      {"run --trace", {kAnsintro, "run", "--trace", "LINK", ANSINTRO_BINARY_DIR "/tests/fixtures/exit_code.exe"}},
  };
  for (const Case& c : cases) {
    for (const bool target_exists : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (target_exists ? ", target there" : ", target missing"));
      const test_shell::TempFolder links;
      fs::create_directory(links / "real");
      if (target_exists) test_shell::write_file(links / "real/out.png", "old");
      // The link's target is relative, so it resolves from the folder that holds the link, not
      // from the working directory of the command.
      fs::create_symlink("real/out.png", links / "link.png");
      std::vector<std::string> argv = c.argv;
      // Compares whole arguments, so just the element equal to "LINK" changes. It works on a copy
      // because the same case runs again for the other value of `target_exists`.
      std::replace(argv.begin(), argv.end(), std::string("LINK"), links / "link.png");
      const auto r = test_shell::run(argv);
      // `run` hands on the exit code of the program it ran, and this fixture ends with 7; the
      // other commands report their own success as 0.
      ASSERT_EQ(r.exit_code, c.argv[1] == "run" ? 7 : 0) << r.err;
      EXPECT_TRUE(fs::is_symlink(links / "link.png"));
      // The old content is 3 bytes, so a larger file proves that the target was written, not
      // merely left in place.
      EXPECT_GT(fs::file_size(links / "real/out.png"), 3u);
      EXPECT_EQ(names_in(links / "real"), std::vector<std::string>{"out.png"});  // no temporary left
    }
  }
}

TEST_F(Outputs, DevicesAndFifosAreWrittenThroughAndNothingIsMadeInDev) {
  auto r = build({"-o", "/dev/null", "--save-stream", folder / "kept.bin"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  struct stat null_status {};
  ASSERT_EQ(::stat("/dev/null", &null_status), 0);
  // Taken before the repair below: asked afterwards, the same question would see the restored
  // device and hide the failure.
  const bool still_a_device = S_ISCHR(null_status.st_mode);
  if (!still_a_device) {
    // The fault this shows breaks every program on the machine: put the device back first.
    ::unlink("/dev/null");
    ::mknod("/dev/null", S_IFCHR | 0666, ::makedev(1, 3));
    ::chmod("/dev/null", 0666);
  }
  EXPECT_TRUE(still_a_device) << "/dev/null was replaced by a file";
  EXPECT_EQ(test_shell::read_file(folder / "kept.bin"), kStream);

  r = build({"-o", "/dev/stdout"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The captured output must equal the EXE exactly, so a status line printed to standard output
  // would fail here too.
  EXPECT_EQ(r.out, exe_of_stream());
  if (!fs::is_symlink("/dev/stdout")) {  // as above: put the link back before failing
    fs::remove("/dev/stdout");
    fs::create_symlink("/proc/self/fd/1", "/dev/stdout");
    ADD_FAILURE() << "/dev/stdout was replaced by a file";
  }

  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  // Opening a FIFO waits for the other end, so the reader needs a thread of its own. Without
  // `std::launch::async` the read could be put off until `get()`, which comes after `build`, and
  // `build` would wait for a reader that had not started.
  auto reader = std::async(std::launch::async, [&] { return test_shell::read_file(folder / "pipe"); });
  r = build({"-o", folder / "pipe"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // `get()` returns once the reader sees end of file, which comes when the writing end is closed.
  EXPECT_EQ(reader.get(), exe_of_stream());
  EXPECT_TRUE(fs::is_fifo(folder / "pipe"));

  // The process id keeps test runs going on at the same time from using the same name.
  const std::string in_dev = "/dev/ansintro-test-" + std::to_string(::getpid());
  r = build({"-o", in_dev});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("no new file is made in /dev"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(in_dev));
  // Does nothing when the refusal worked; otherwise it clears the stray file, since the EXPECT
  // above lets the test go on.
  fs::remove(in_dev);
}

TEST_F(Outputs, AReplacedFileKeepsItsModeAndANewOneFollowsTheUmask) {
  test_shell::write_file(folder / "private.exe", "old");
  // 0700 is not a mode that a usual umask gives a new file, so finding it afterwards means it was
  // carried over.
  fs::permissions(folder / "private.exe", fs::perms::owner_all);
  auto r = build({"-o", folder / "private.exe"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(fs::status(folder / "private.exe").permissions(), fs::perms::owner_all);
  EXPECT_EQ(test_shell::read_file(folder / "private.exe"), exe_of_stream());

  // The umask is set in a child shell, which leaves the test process's own alone. The first
  // argument after the script becomes `$0`, here the command itself.
  r = test_shell::run({"sh", "-c", "umask 027 && exec \"$0\" build --stream \"$1\" -o \"$2\"", kAnsintro,
                       folder / "s.bin", folder / "new.exe"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // 0666 with the bits of 027 taken away is 0640: read and write for the owner, read for the
  // group, nothing for others.
  EXPECT_EQ(fs::status(folder / "new.exe").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(Outputs, AnOutputThatIsAnInputOrAnotherOutputIsRefused) {
  fs::copy_file(ANSINTRO_SOURCE_DIR "/stream/logo.ans", folder / "logo.ans");
  // A picture may have any name: one named as a page is still the page's input.
  fs::copy_file(ANSINTRO_SOURCE_DIR "/stream/logo.ans", folder / "logo.html");
  fs::copy_file(ANSINTRO_SOURCE_DIR "/stream/board.ans", folder / "board.html");
  fs::copy_file(ANSINTRO_BINARY_DIR "/tests/fixtures/exit_code.exe", folder / "X.EXE");
  // A second name for the same file: comparing paths, even resolved ones, would not show that the
  // two are one.
  fs::create_hard_link(folder / "s.bin", folder / "hard.bin");
  const std::string logo = folder / "logo.ans", s = folder / "s.bin";
  struct Case {
    std::vector<std::string> argv;
    const char* said;
  };
  // The same file is spelled in several ways: the same path, through `/./`, through `/../`, and by
  // hard link. In the case of the two outputs called `new`, no file exists yet, so there is no
  // inode to compare and the paths themselves must be matched.
  const std::vector<Case> cases = {
      {{kAnsintro, "build", "--logo", logo, "-o", logo}, "build: "},
      {{kAnsintro, "build", "--logo", logo, "--save-stream", folder.path() + "/./logo.ans"}, "build: "},
      {{kAnsintro, "build", "--stream", s, "-o", s}, "build: "},
      {{kAnsintro, "build", "--stream", s, "-o", folder / "hard.bin"}, "build: "},
      {{kAnsintro, "build", "--stream", s, "-o", folder / "new", "--save-stream",
        folder.path() + "/../" + fs::path(folder.path()).filename().string() + "/new"},
       "build: "},
      {{kAnsintro, "run", "--trace", folder / "X.EXE", folder / "X.EXE"}, "would overwrite the input EXE"},
      {{kAnsintro, "render", kIntro, "--logo", folder / "logo.html", "-o", folder / "logo.html"},
       "would overwrite the input --logo"},
      {{kAnsintro, "render", kIntro, "--board", folder / "board.html", "-o", folder.path() + "/./board.html"},
       "would overwrite the input --board"},
  };
  const auto before = names_in(folder.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argv[1] + " " + c.argv[2] + " ... " + c.argv[c.argv.size() - 2]);
    const auto r = test_shell::run(c.argv);
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    // An unchanged listing rules out new files and temporaries; the checks after the loop look at
    // content.
    EXPECT_EQ(names_in(folder.path()), before);
  }
  EXPECT_EQ(test_shell::read_file(folder / "s.bin"), kStream);
  EXPECT_EQ(fs::file_size(folder / "logo.ans"), fs::file_size(ANSINTRO_SOURCE_DIR "/stream/logo.ans"));
  EXPECT_EQ(io::read_file(folder / "logo.html"), io::read_file(ANSINTRO_SOURCE_DIR "/stream/logo.ans"));
  EXPECT_EQ(io::read_file(folder / "board.html"), io::read_file(ANSINTRO_SOURCE_DIR "/stream/board.ans"));
  EXPECT_EQ(io::read_file(folder / "X.EXE"), io::read_file(ANSINTRO_BINARY_DIR "/tests/fixtures/exit_code.exe"));
}

TEST_F(Outputs, StandardOutputToAFileIsAnOutputThatATraceMayNotName) {
  // `run --trace X >> X`: the trace would be renamed over the file standard output writes.
  const std::string exe = ANSINTRO_BINARY_DIR "/tests/fixtures/exit_code.exe";
  const std::string out = folder / "out.bin";
  // The shell opens this file with `>>`, which does not truncate it, so "kept" survives the
  // redirection and any change would come from the command.
  test_shell::write_file(out, "kept");
  fs::create_symlink("out.bin", folder / "link.bin");
  for (const std::string& trace : {out, folder / "link.bin", folder.path() + "/../" +
                                                               fs::path(folder.path()).filename().string() + "/out.bin"}) {
    SCOPED_TRACE(trace);
    const auto r = test_shell::run(
        {"sh", "-c", test_shell::quote(kAnsintro) + " run --trace " + test_shell::quote(trace) + " " +
                         test_shell::quote(exe) + " >> " + test_shell::quote(out)});
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_NE(r.err.find("--trace and standard output name the same file"), std::string::npos) << r.err;
    EXPECT_EQ(test_shell::read_file(out), "kept");
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"link.bin", "out.bin", "s.bin"}));
  }
  // Standard output to another file, or to a pipe, is no conflict.
  const auto r = test_shell::run({"sh", "-c", test_shell::quote(kAnsintro) + " run --trace " + test_shell::quote(out) +
                                                  " " + test_shell::quote(exe) + " > " +
                                                  test_shell::quote(folder / "program.bin")});
  EXPECT_EQ(r.exit_code, 7) << r.err;
  EXPECT_GT(fs::file_size(out), 0u);
  EXPECT_EQ(test_shell::run({kAnsintro, "run", "--trace", out, exe}).exit_code, 7);
}

TEST_F(Outputs, AFailedBuildPlacesNeitherOutput) {
  // Each case pairs a good output with one that cannot be placed, in both directions, so neither
  // may appear before the other is known to work. A name of 300 characters is over the 255-byte
  // limit of the usual Linux file systems.
  const std::vector<std::vector<std::string>> cases = {
      {"--save-stream", folder / "kept.bin", "-o", folder / std::string(300, 'a')},
      {"--save-stream", folder / "kept.bin", "-o", ""},
      {"--save-stream", "", "-o", folder / "out.exe"},
  };
  for (const auto& outputs : cases) {
    const auto r = build(outputs);
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"s.bin"}) << r.err;
  }
  EXPECT_NE(build({"-o", ""}).err.find("-o names no file"), std::string::npos);
}

TEST_F(Outputs, ASignalWhileWritingLeavesNoTemporaryFile) {
  // The runaway spins on an endless budget with its trace open; the signal comes once the
  // temporary file is there. Each ends the command as it would have, 128+N for the shell.
  // The real-time signals and SIGPWR end a process too, though they are rarely sent.
  for (const int signal : {SIGTERM, SIGHUP, SIGRTMIN, SIGRTMAX, SIGPWR}) {
    SCOPED_TRACE("signal " + std::to_string(signal));
    const test_shell::TempFolder traces;
    // The command's own output goes to `/dev/null`, leaving the `echo` as all that `r.out` holds.
    // The loop polls up to 600 times, 0.05 s apart, so it gives up after about 30 s if no
    // temporary appears.
    const auto r = test_shell::run(
        {"sh", "-c",
         "\"$0\" run --budget 100000000000000 --trace \"$1/trace.txt\" \"$2\" >/dev/null & pid=$!\n"
         "i=0; until ls \"$1\"/.ansintro-* >/dev/null 2>&1 || [ $i -ge 600 ]; do sleep 0.05; i=$((i+1)); done\n"
         "kill -s $3 $pid; wait $pid; echo \"status $?\"",
         kAnsintro, traces.path(), kRunaway, std::to_string(signal)});
    // SIGTERM is 15, for example, so the shell must print "status 143".
    EXPECT_EQ(r.out, "status " + std::to_string(128 + signal) + "\n") << r.err;
    // Empty means that the temporary is gone and that no half-written `trace.txt` took its place.
    EXPECT_TRUE(names_in(traces.path()).empty());
  }
}

}  // namespace
