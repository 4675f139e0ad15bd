// `ansintro render` as a user runs it: what it writes, and what it says when it cannot.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "art/sauce.h"
#include "tests/render_decode.h"

namespace {

namespace fs = std::filesystem;

// Runs the built program through a shell and judges it as a user would, by its exit code, its
// printed text and the files it leaves. Each test puts together an argument string, passes it to
// ansintro() and checks the CommandResult that comes back. Tests that name output files use the
// fixture's folder_, made afresh for each test and deleted after it, so what is found there came
// from that test's own runs. Accepted renders are opened again and checked by their content;
// refused ones must print the expected message.
struct CommandResult {
  int exit_code;
  std::string output;  // stdout and stderr
};

// The arguments go into the shell command unquoted, so a path with a space or a shell
// metacharacter would be split or interpreted. Callers join several options into one string and
// rely on that splitting.
CommandResult ansintro(const std::string& args) {
  // A hang becomes exit code 124, without output.
  const std::string command = "timeout 300 " + std::string(ANSINTRO_BINARY_DIR) + "/ansintro " + args + " 2>&1";
  // The pipe carries only the command's stdout; the 2>&1 above is what brings error messages into
  // the output the tests search.
  FILE* pipe = popen(command.c_str(), "r");
  CommandResult run{-1, {}};
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  // pclose waits for the command and returns a wait status, not the exit code: on Linux an exit
  // with 2 arrives as 512, and WEXITSTATUS gets the 2 back. An end by signal has no exit code and
  // becomes -1, which no test expects.
  int status = pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

const std::string kExe = std::string(ANSINTRO_BINARY_DIR) + "/INTRO.EXE";

// Files the atomic writer would leave behind if it failed half-way.
int leftovers(const fs::path& folder) {
  int count = 0;
  // rfind with start position 0 can match only at the front of the name, so this is a prefix test,
  // and each match adds 1. Subfolders are not searched.
  for (const auto& entry : fs::directory_iterator(folder))
    count += entry.path().filename().string().rfind(".ansintro-", 0) == 0;
  return count;
}

class RenderCommand : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = render_test::temp_path(".d");
    // Clears whatever an interrupted run may have left under the same name, since the tests count
    // files and expect absent ones. A folder that does not exist is no error here.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string folder_;
};

TEST_F(RenderCommand, WritesAPngOfTheEndInTheAskedGeometry) {
  const std::string out = folder_ + "/end.png";
  CommandResult run = ansintro("render " + kExe + " -o " + out + " --cps 100000 --9px --aspect");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  render_test::RgbPicture picture = render_test::read_png(out);
  // 80 columns of 9 pixels give 720, and the aspect stretch turns 25 rows of 16 lines, 400, into
  // 540.
  EXPECT_EQ(picture.width, 720);
  EXPECT_EQ(picture.height, 540);
  // The asciicast comes from the player's writer: a version 2 header, then output events.
  const std::string cast = folder_ + "/run.cast";
  run = ansintro("render " + kExe + " -o " + cast + " --cps 100000");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  std::ifstream in(cast);
  std::string header, event;
  std::getline(in, header);
  std::getline(in, event);
  EXPECT_EQ(header.rfind("{\"version\": 2, \"width\": 80, \"height\": 25", 0), 0u) << header;
  // Only the start of the event is fixed: its time must fall within the first second.
  EXPECT_EQ(event.rfind("[0.", 0), 0u) << event;
  EXPECT_EQ(leftovers(folder_), 0);
}

// The ANSImation carries the SAUCE of the built-in pictures, the logo's names and their date.
TEST_F(RenderCommand, WritesAnAnsimationWithThePicturesSauce) {
  // The upper-case extension is deliberate input: it must select the ANSI output just as .ans
  // does.
  const std::string out = folder_ + "/intro.ANS";
  const CommandResult run = ansintro("render " + kExe + " -o " + out);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  };
  const std::vector<std::uint8_t> file = read(out);
  const std::optional<art::Sauce> sauce = art::split_sauce(file, out).sauce;
  const std::vector<std::uint8_t> logo_file = read(std::string(ANSINTRO_SOURCE_DIR) + "/stream/logo.ans");
  const std::optional<art::Sauce> logo = art::split_sauce(logo_file, "logo.ans").sauce;
  // Both records are dereferenced below, so the test has to stop here if either file has none.
  ASSERT_TRUE(sauce && logo);
  EXPECT_EQ(sauce->title, logo->title);
  EXPECT_EQ(sauce->author, logo->author);
  EXPECT_EQ(sauce->group, logo->group);
  EXPECT_EQ(sauce->date, logo->date);
  // For ANSI art, SAUCE keeps the width in columns and the height in rows in these two fields.
  EXPECT_EQ(sauce->tinfo1, 80);
  EXPECT_EQ(sauce->tinfo2, 25);
  EXPECT_EQ(leftovers(folder_), 0);
}

TEST_F(RenderCommand, RefusesWithAClearMessageAndLeavesNoFile) {
  fs::create_directories(folder_ + "/taken.png");  // a folder where the file should go
  struct Case {
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {kExe + " -o " + folder_ + "/out.bmp",
       folder_ + "/out.bmp: unknown output type; name the file .gif, .png, .cast or .ans"},
      {kExe + " -o " + folder_ + "/no/such/out.png", "does not exist"},
      {folder_ + "/MISSING.EXE -o " + folder_ + "/out.png", folder_ + "/MISSING.EXE: cannot open"},
      {kExe + " -o " + folder_ + "/taken.png --cps 100000", folder_ + "/taken.png: "},
      {kExe + " -o " + folder_ + "/out.gif --baud 1000", "--baud 1000 is not a serial line speed"},
      // --baud is checked as the command line is read, before the output's name or the program.
      {folder_ + "/MISSING.EXE -o " + folder_ + "/out.bmp --baud 1000", "--baud 1000 is not a serial line speed"},
      {kExe + " -o " + folder_ + "/out.gif --at 3", folder_ + "/out.gif: --at is for a .png"},
      {kExe + " -o " + folder_ + "/out.cast --9px", "--9px and --aspect are for a .gif or .png"},
      {kExe + " -o " + folder_ + "/out.gif --fps 60", "--fps above 50 is not for a .gif"},
      {kExe + " -o " + folder_ + "/out.ans --9px", "--9px and --aspect are for a .gif or .png"},
      {kExe + " -o " + folder_ + "/out.ans --baud 2400", "--baud and --cps are not for a .ans"},
      {kExe + " -o " + folder_ + "/out.ans --at 3", "--at is for a .png"},
  };
  for (const Case& c : cases) {
    CommandResult run = ansintro("render " + c.args);
    // An exact 2 tells a refusal from a timeout's 124 and from the -1 of a killed command.
    EXPECT_EQ(run.exit_code, 2) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
  }
  EXPECT_FALSE(fs::exists(folder_ + "/out.bmp"));
  EXPECT_FALSE(fs::exists(folder_ + "/out.png"));
  EXPECT_FALSE(fs::exists(folder_ + "/out.gif"));
  EXPECT_FALSE(fs::exists(folder_ + "/out.ans"));
  // The failed write must leave the folder that stood in its way as it was.
  EXPECT_TRUE(fs::is_directory(folder_ + "/taken.png"));
  EXPECT_EQ(leftovers(folder_), 0);
}

// NaN passes a plain "x < 0" check, and a NaN or infinite speed or time never lets the frame
// loop reach the end of the run; a speed near 0 makes a run that would take ages to sample.
// A hang ends in `timeout`, without the message.
TEST_F(RenderCommand, RefusesSpeedsAndTimesThatWouldNeverEnd) {
  struct Case {
    std::string args;
    std::string message;
  };
  // The arguments include the subcommand because play is tested too, with its own range for --fps.
  // The last two speeds are above 0 and so pass the number check; it is the length of the
  // resulting run that gets them refused.
  const Case cases[] = {
      {"render " + kExe + " -o " + folder_ + "/out.gif --port-us nan", "--port-us: nan is not a number of at least 0"},
      {"render " + kExe + " -o " + folder_ + "/out.cast --fps nan", "--fps: nan is not a number from 0.1 to 100"},
      {"render " + kExe + " -o " + folder_ + "/out.gif --cps inf", "--cps: inf is not a number above 0"},
      {"render " + kExe + " -o " + folder_ + "/out.gif --ips 0", "--ips: 0 is not a number above 0"},
      {"render " + kExe + " -o " + folder_ + "/out.gif --hold 1e308", "--hold: 1e308 is not a number from 0 to 86400"},
      {"render " + kExe + " -o " + folder_ + "/out.png --at nan", "--at: nan is not a number of at least 0"},
      {"render " + kExe + " -o " + folder_ + "/out.png --at -1", "--at: -1 is not a number of at least 0"},
      {"render " + kExe + " -o " + folder_ + "/out.gif --cps abc", "--cps: abc is not a number above 0"},
      {"play " + kExe + " --fps nan", "--fps: nan is not a number from 1 to 1000"},
      {"play " + kExe + " --stop-at inf", "--stop-at: inf is not a number of at least 0"},
      {"render " + kExe + " -o " + folder_ + "/out.gif --cps 1e-300", "a .gif or .cast covers at most 86400 (a day)"},
      {"render " + kExe + " -o " + folder_ + "/out.cast --ips 1e-9", "a .gif or .cast covers at most 86400 (a day)"},
  };
  for (const Case& c : cases) {
    CommandResult run = ansintro(c.args);
    // Any failure passes this line, even a timeout, so the message check below is what proves a
    // refusal.
    EXPECT_NE(run.exit_code, 0) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
  }
  // Covers outputs and temporary files of every case at once, whatever their names.
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST(RenderHelp, Answers) {
  CommandResult run = ansintro("render --help");
  EXPECT_EQ(run.exit_code, 0);
  for (const char* flag : {"--at", "--fps", "--9px", "--aspect", "--baud", "--cps", "--ips"})
    EXPECT_NE(run.output.find(flag), std::string::npos) << flag;
}

}  // namespace
