// `ansintro render` as a user runs it: what it writes, and what it says when it cannot.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/render_decode.h"

namespace {

namespace fs = std::filesystem;

struct CommandResult {
  int exit_code;
  std::string output;  // stdout and stderr
};

CommandResult ansintro(const std::string& args) {
  // A hang becomes exit code 124, without output.
  const std::string command = "timeout 300 " + std::string(ANSINTRO_BINARY_DIR) + "/ansintro " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  CommandResult run{-1, {}};
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  int status = pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

const std::string kExe = std::string(ANSINTRO_BINARY_DIR) + "/INTRO.EXE";
// Not an MZ executable: the loader refuses it.
const std::string kBroken = std::string(ANSINTRO_SOURCE_DIR) + "/stream/logo.ans";

// Files the atomic writer would leave behind if it failed half-way.
int leftovers(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    count += entry.path().filename().string().rfind(".ansintro-", 0) == 0;
  return count;
}

class RenderCommand : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = render_test::temp_path(".d");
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
  EXPECT_EQ(event.rfind("[0.", 0), 0u) << event;
  EXPECT_EQ(leftovers(folder_), 0);
}

// The page carries everything: one script, no address to fetch, a policy that allows no
// network; and the same run gives the same bytes. (tests/web_page_test.cpp plays it.)
TEST_F(RenderCommand, WritesASelfContainedReproduciblePage) {
#ifndef ANSINTRO_WEB_PAGES
  GTEST_SKIP() << "this ansintro was built without emscripten and writes no pages";
#endif
  const std::string page = folder_ + "/intro.html", again = folder_ + "/again.html";
  CommandResult run = ansintro("render " + kExe + " -o " + page + " --cps 9000");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  ASSERT_EQ(ansintro("render " + kExe + " -o " + again + " --cps 9000").exit_code, 0);
  std::ifstream in(page, std::ios::binary);
  const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ifstream in_again(again, std::ios::binary);
  EXPECT_TRUE(html == std::string((std::istreambuf_iterator<char>(in_again)), std::istreambuf_iterator<char>()));
  EXPECT_EQ(html.rfind("<!doctype html>", 0), 0u);
  EXPECT_NE(html.find("content=\"default-src 'none'; script-src 'sha256-"), std::string::npos);
  std::size_t scripts = 0;
  for (std::size_t at = html.find("<script"); at != std::string::npos; at = html.find("<script", at + 1)) ++scripts;
  EXPECT_EQ(scripts, 1u);
  EXPECT_EQ(html.find("http://"), std::string::npos);
  EXPECT_EQ(html.find("https://"), std::string::npos);
  EXPECT_LT(html.size(), 160u * 1024) << "the size goal, with the program inside";
  EXPECT_EQ(leftovers(folder_), 0);
}

TEST_F(RenderCommand, RefusesWithAClearMessageAndLeavesNoFile) {
  fs::create_directories(folder_ + "/taken.png");  // a folder where the file should go
  struct Case {
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {kExe + " -o " + folder_ + "/out.bmp", folder_ + "/out.bmp: unknown output type; name the file .gif, .png or .cast"},
      {kExe + " -o " + folder_ + "/no/such/out.png", "does not exist"},
      {folder_ + "/MISSING.EXE -o " + folder_ + "/out.png", folder_ + "/MISSING.EXE: cannot open"},
      {kExe + " -o " + folder_ + "/taken.png --cps 100000", folder_ + "/taken.png: "},
      {kExe + " -o " + folder_ + "/out.gif --baud 1000", "--baud 1000 is not a serial line speed"},
      // --baud is checked as the command line is read, before the output's name or the program.
      {folder_ + "/MISSING.EXE -o " + folder_ + "/out.bmp --baud 1000", "--baud 1000 is not a serial line speed"},
      {kExe + " -o " + folder_ + "/out.gif --at 3", folder_ + "/out.gif: --at is for a .png"},
      {kExe + " -o " + folder_ + "/out.cast --9px", "--9px and --aspect are for a .gif or .png"},
      {kExe + " -o " + folder_ + "/out.gif --fps 60", "--fps above 50 is not for a .gif"},
      // A web page fails as the other formats do.
      {folder_ + "/MISSING.EXE -o " + folder_ + "/out.html", folder_ + "/MISSING.EXE: cannot open"},
      {kBroken + " -o " + folder_ + "/out.html", kBroken + ": "},
      {kExe + " -o " + folder_ + "/out.html --fps 10", folder_ + "/out.html: --fps is for a .gif or .cast"},
      {kExe + " -o " + folder_ + "/out.png --logo x.ans", "--logo and --board are for a .html"},
      {kExe + " -o " + folder_ + "/out.html --logo " + folder_ + "/none.ans", folder_ + "/none.ans: cannot open"},
  };
  for (const Case& c : cases) {
    CommandResult run = ansintro("render " + c.args);
    EXPECT_EQ(run.exit_code, 2) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
  }
  EXPECT_FALSE(fs::exists(folder_ + "/out.bmp"));
  EXPECT_FALSE(fs::exists(folder_ + "/out.png"));
  EXPECT_FALSE(fs::exists(folder_ + "/out.gif"));
  EXPECT_FALSE(fs::exists(folder_ + "/out.html"));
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
      // A page can seek through a long run, but not an endless one (the fade's time overflows).
      {"render " + kExe + " -o " + folder_ + "/out.html --ips 1e-320", "the run lasts more seconds than can be counted"},
  };
  for (const Case& c : cases) {
    CommandResult run = ansintro(c.args);
    EXPECT_NE(run.exit_code, 0) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
  }
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST(RenderHelp, Answers) {
  CommandResult run = ansintro("render --help");
  EXPECT_EQ(run.exit_code, 0);
  for (const char* flag : {"--at", "--fps", "--9px", "--aspect", "--baud", "--cps", "--ips"})
    EXPECT_NE(run.output.find(flag), std::string::npos) << flag;
}

}  // namespace
