// `ansintro play` end to end in a real terminal: a tmux pane of 80 x 25 on a private server.
// The screens it leaves are compared with the console model; the bytes it sends are recorded
// with pipe-pane and checked for anything the player must not send.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "console/attribute.h"
#include "console/console.h"
#include "art/sauce.h"
#include "emu/machine.h"
#include "io/read_file.h"
#include "pc/cp437.h"
#include "player/cast.h"
#include "stream/executable.h"
#include "tests/art/show_fixture.h"
#include "tests/player/cast_reader.h"
#include "tests/player/intro_fixture.h"
#include "tests/player/terminal_model.h"
#include "tests/support/ansintro.h"
#include "tests/support/shell.h"
#include "timeline/art_run.h"
#include "timeline/frame.h"
#include "timeline/playback.h"
#include "timeline/record.h"

namespace {

namespace fs = std::filesystem;
using player_test::TerminalModel;
using player_test::rgb_name;
using namespace std::chrono_literals;

using test_shell::kAnsintro;

using test_shell::quote;

// Runs a shell command; returns its standard output and sets its exit status. What it says on
// standard error goes to the test's.
std::string shell(const std::string& command, int* status = nullptr) {
  const test_shell::Outcome outcome = test_shell::run({"sh", "-c", command});
  std::cerr << outcome.err;
  if (status) *status = outcome.exit_code;
  return outcome.out;
}

bool tmux_missing() { return shell("command -v tmux >/dev/null 2>&1 && echo yes") != "yes\n"; }

// A private tmux server with one pane, and a folder for the pane's files. The pane's command
// waits for a `go` file, so that pipe-pane is in place before the first byte.
class Pane {
 public:
  Pane(int cols, int rows, const std::string& command) {
    static int count = 0;
    const std::string name = "ansintro-player-" + std::to_string(getpid()) + "-" + std::to_string(++count);
    dir_ = fs::path(ANSINTRO_BINARY_DIR) / "tests" / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "tmux.conf") << "set -g status off\nset -g history-limit 0\n";
    tmux_ = "tmux -L " + name + " -f " + quote((dir_ / "tmux.conf").string()) + " ";
    // SIGINT is caught (not ignored) by the shell, so the player itself gets Ctrl-C.
    const std::string script = "cd " + quote(dir_.string()) +
                               " && while [ ! -e go ]; do sleep 0.02; done; trap : INT; " + command +
                               "; echo $? > rc; sleep 600";
    shell(tmux_ + "new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " -s t " +
          quote("sh -c " + quote(script)));
    shell(tmux_ + "pipe-pane -t t -o " + quote("cat >> " + quote((dir_ / "sent").string())));
    std::ofstream(dir_ / "go");
  }
  ~Pane() {
    shell(tmux_ + "kill-server 2>/dev/null");
    fs::remove_all(dir_);
  }
  const fs::path& dir() const { return dir_; }
  std::string tmux(const std::string& args) const { return shell(tmux_ + args); }

  // Waits for the command to end; its exit status, or -1 after the timeout.
  int wait_exit(std::chrono::seconds timeout = 60s) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      const std::string rc = test_shell::read_file(dir_ / "rc");
      if (!rc.empty() && rc.back() == '\n') {
        std::this_thread::sleep_for(200ms);  // let tmux take in the last bytes
        return std::stoi(rc);
      }
      std::this_thread::sleep_for(50ms);
    }
    return -1;
  }
  // The pane as a terminal model: glyphs, and colours where tmux reports cells.
  TerminalModel screen() const {
    const std::string capture = tmux("capture-pane -p -e -N -t t");
    TerminalModel model;
    std::istringstream lines(capture);
    std::string line;
    for (int row = 1; row <= 25 && std::getline(lines, line); ++row) {
      // tmux writes each colour once, when it changes, so the state runs on across lines.
      model.feed("\x1b[" + std::to_string(row) + ";1H" + line);
    }
    return model;
  }
  std::string sent() const { return test_shell::read_file(dir_ / "sent"); }

 private:
  fs::path dir_;
  std::string tmux_;
};

// ctest runs the tests of this file as parallel processes, and several write the same
// executable: each writes its own copy, then renames it into place, so no test ever reads a
// half-written file.
fs::path write_exe(const std::string& name, const std::vector<std::uint8_t>& stream) {
  const fs::path path = fs::path(ANSINTRO_BINARY_DIR) / "tests" / name;
  const fs::path own_copy = path.string() + "." + std::to_string(getpid());
  const auto exe = stream::link_executable(stream);
  test_shell::write_file(own_copy, exe);
  fs::rename(own_copy, path);
  return path;
}

// Every glyph matches the frame; every colour that tmux reports matches it too.
void expect_pane_shows(const TerminalModel& pane, const timeline::Frame& frame) {
  int mismatches = 0;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      const timeline::FrameCell& want = frame[row][col];
      const player_test::TermCell& got = pane.cells[row][col];
      const bool same_glyph = got.ch == pc::kCp437[want.glyph] || (want.glyph == console::kSpace && got.ch == U' ');
      const bool same_colour = got.fg == "default" || (got.fg == rgb_name(want.fg) && got.bg == rgb_name(want.bg));
      if ((!same_glyph || !same_colour) && ++mismatches <= 5) {
        ADD_FAILURE() << "cell (" << row + 1 << ", " << col + 1 << "): pane shows U+" << std::hex
                      << static_cast<unsigned>(got.ch) << " " << got.fg << " on " << got.bg << ", model U+"
                      << static_cast<unsigned>(pc::kCp437[want.glyph]) << " " << rgb_name(want.fg) << " on "
                      << rgb_name(want.bg);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

timeline::Frame model_frame_at(const fs::path& exe, timeline::ClockOptions clock, double seconds) {
  const auto bytes = io::read_file(exe.string());
  const timeline::Recording recording = timeline::record(bytes, exe.string(), clock);
  timeline::Playback playback = timeline::start_playback(recording);
  timeline::advance_to(playback, std::min(seconds, recording.duration()));
  return timeline::frame_of(playback);
}

// The player draws in UTF-8 and says so when the locale does not: the panes name one.
std::string play_command(const fs::path& exe, const std::string& flags, const std::string& env = "LC_ALL=C.UTF-8") {
  return "env " + env + " " + quote(kAnsintro) + " play " + quote(exe.string()) + " --colors truecolor " + flags;
}

// Waits until the pane shows `what`; false after the timeout.
bool wait_for_screen(const Pane& pane, const std::string& what, std::chrono::seconds timeout = 30s) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (pane.tmux("capture-pane -p -t t").find(what) != std::string::npos) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

class PlayerInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (tmux_missing()) GTEST_SKIP() << "tmux is not installed";
  }
};

// The test intro made here, and the real one the build made.
std::vector<fs::path> intros() {
  return {write_exe("player_intro.exe", player_test::intro_stream()), fs::path(ANSINTRO_BINARY_DIR) / "INTRO.EXE"};
}

TEST_F(PlayerInTmux, EndScreenIsTheCreditAloneInItsColours) {
  for (const fs::path& exe : intros()) {
    SCOPED_TRACE(exe.filename().string());
    Pane pane(80, 25, play_command(exe, "--cps 1000000"));
    ASSERT_EQ(pane.wait_exit(), 0);

    const std::string text = pane.tmux("capture-pane -p -t t");
    std::istringstream lines(text);
    std::string line;
    std::string dot;
    pc::append_utf8(dot, pc::kCp437[0xFA]);
    for (int row = 1; std::getline(lines, line); ++row) {
      if (row == 2) {
        EXPECT_EQ(line.rfind(std::string(18, ' ') + dot + " ", 0), 0u) << "row 2: " << line;
        EXPECT_NE(line.find("Coded by Kiln [QeX]"), std::string::npos) << line;
      } else {
        EXPECT_EQ(line.find_first_not_of(' '), std::string::npos) << "row " << row << ": " << line;
      }
    }
    timeline::ClockOptions clock;
    clock.bytes_per_second = 1000000;
    expect_pane_shows(pane.screen(), model_frame_at(exe, clock, 1e9));
    // The shell prompt would follow on row 3, as in DOS.
    EXPECT_EQ(pane.tmux("display -p -t t '#{cursor_flag} #{cursor_x},#{cursor_y}'"), "1 0,2\n");
  }
}

// The EXE that ansintro build makes names its pictures' credits in its SAUCE record; a window
// with a row below the screen shows the logo's there, and a program without a record, none.
TEST_F(PlayerInTmux, AProgramsCaptionIsTheCreditItsRecordNames) {
  const struct {
    fs::path exe;
    std::string caption;
  } cases[] = {
      {fs::path(ANSINTRO_BINARY_DIR) / "INTRO.EXE", "\"Kiln\" by Kiln / QeX"},
      {write_exe("no_record.exe", player_test::intro_stream()), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exe.filename().string());
    Pane pane(80, 26, play_command(c.exe, "--cps 1000000"));
    ASSERT_EQ(pane.wait_exit(), 0);
    std::istringstream lines(pane.tmux("capture-pane -p -t t"));
    std::string line;
    for (int row = 1; row <= 26; ++row) ASSERT_TRUE(std::getline(lines, line)) << "row " << row;
    EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), c.caption) << "row 26";
  }
}

// The first moment at which the first picture shows the most cells: it is drawn and its
// erase has not begun.
std::size_t picture_standing_offset(const std::vector<std::uint8_t>& output, std::size_t& cells) {
  console::Console console;
  console.profile = console::Profile::lenient;
  std::size_t best = 0, best_offset = 0;
  for (std::size_t i = 0; i < output.size(); ++i) {
    console::feed(console, std::span(output).subspan(i, 1));
    std::size_t shown = 0;
    for (const auto& row : console.screen) {
      for (const console::Cell& cell : row) shown += !console::is_blank(cell.glyph, cell.attr);
    }
    if (shown > best) {
      best = shown;
      best_offset = i + 1;
    } else if (shown == 0 && best > 0) {
      break;
    }
  }
  cells = best;
  return best_offset;
}

TEST_F(PlayerInTmux, StoppedWhileThePictureStandsShowsTheConsoleModel) {
  const auto exes = intros();
  struct Case {
    fs::path exe;
    std::string speed;         // the flag
    double bytes_per_second;  // what it means: a serial line takes 10 bits a byte
  };
  const Case cases[] = {{exes[0], "--cps 4000", 4000}, {exes[1], "--baud 38400", 3840}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exe.filename().string());
    timeline::ClockOptions clock;
    clock.bytes_per_second = c.bytes_per_second;
    const auto recording = timeline::record(io::read_file(c.exe.string()), c.exe.string(), clock);
    std::size_t cells = 0;
    const std::size_t offset = picture_standing_offset(recording.output, cells);
    ASSERT_GT(cells, 50u);
    const double at = recording.stream_start + (static_cast<double>(offset) + 0.5) / clock.bytes_per_second;
    Pane pane(80, 25, play_command(c.exe, c.speed + " --stop-at " + std::to_string(at)));
    ASSERT_EQ(pane.wait_exit(), 0);
    expect_pane_shows(pane.screen(), model_frame_at(c.exe, clock, at));
  }
}

// Ctrl-C, `q` and signals whose default action ends a process, in the middle of the picture:
// each gives the terminal back, and a signal then ends the player as it would have.
TEST_F(PlayerInTmux, BreakingOffGivesTheTerminalBack) {
  const fs::path exe = write_exe("player_interrupt.exe", player_test::intro_stream());
  struct Case {
    const char* name;
    bool background;  // run as `cmd & wait`, so the test can signal it by its pid
    const char* keys;
    int status;
    int signal = 0;   // sent when there are no keys
  };
  const Case cases[] = {
      {"Ctrl-C", false, "C-c", 130},
      {"SIGTERM", true, nullptr, 143, SIGTERM},
      {"SIGUSR1", true, nullptr, 128 + SIGUSR1, SIGUSR1},
      {"SIGALRM", true, nullptr, 128 + SIGALRM, SIGALRM},
      {"q", false, "q", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string play = play_command(exe, "--cps 100");
    Pane pane(80, 25,
              (c.background ? play + " & echo $! > pid; wait $!" : play) + "; echo $? > status; printf END");
    // Wait until the picture is being drawn.
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < end &&
           pane.tmux("capture-pane -p -t t").find("\xE2\x94\x80") == std::string::npos) {
      std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(pane.tmux("display -p -t t '#{cursor_flag}'"), "0\n") << "the cursor is hidden while playing";
    if (c.keys) {
      pane.tmux(std::string("send-keys -t t ") + c.keys);
    } else {
      kill(std::stoi(test_shell::read_file(pane.dir() / "pid")), c.signal);
    }
    pane.wait_exit();
    EXPECT_EQ(test_shell::read_file(pane.dir() / "status"), std::to_string(c.status) + "\n");
    EXPECT_EQ(pane.tmux("display -p -t t '#{cursor_flag}'"), "1\n");

    const std::string sent = pane.sent();
    const std::size_t restore = sent.rfind("\x1b[0m");
    ASSERT_NE(restore, std::string::npos);
    EXPECT_EQ(sent.find("\x1b[38;2;", restore), std::string::npos) << "colours set after the reset";
    EXPECT_GT(sent.rfind("\x1b[?25h"), sent.rfind("\x1b[?25l"));
    // What the shell prints next has the terminal's own colours, below the picture.
    const TerminalModel screen = pane.screen();
    int found_row = 0;
    for (int row = 0; row < 25; ++row) {
      const auto& cells = screen.cells[row];
      for (int col = 0; col + 2 < 80; ++col) {
        if (cells[col].ch == U'E' && cells[col + 1].ch == U'N' && cells[col + 2].ch == U'D') {
          found_row = row + 1;
          EXPECT_EQ(cells[col].fg, "default");
          EXPECT_EQ(cells[col].bg, "default");
        }
      }
    }
    EXPECT_GT(found_row, 10) << "the shell's output lands on the picture";
  }
}

// Ctrl-Z hands the terminal back to the shell as it was; `fg` picks the run up again.
TEST_F(PlayerInTmux, CtrlZSuspendsAndFgResumes) {
  if (shell("command -v bash >/dev/null 2>&1 && echo yes") != "yes\n") GTEST_SKIP() << "bash is not installed";
  const fs::path exe = write_exe("player_suspend.exe", player_test::intro_stream());
  Pane pane(80, 25, "PS1='$ ' bash --norc --noprofile -i");
  const auto wait_for = [&](const std::string& what, const std::string& format) {
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < end) {
      const std::string got = format.empty() ? pane.tmux("capture-pane -p -t t") : pane.tmux("display -p -t t " + quote(format));
      if (got.find(what) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  };
  ASSERT_TRUE(wait_for("$", ""));
  pane.tmux("send-keys -t t " + quote(play_command(exe, "--cps 300")) + " Enter");
  ASSERT_TRUE(wait_for("\xE2\x94\x80", "")) << "the picture never came";
  ASSERT_EQ(pane.tmux("display -p -t t '#{cursor_flag}'"), "0\n");
  pane.tmux("send-keys -t t C-z");
  ASSERT_TRUE(wait_for("1", "#{cursor_flag}"));
  pane.tmux("send-keys -t t " + quote("stty -a > stty.txt") + " Enter");
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < end && test_shell::read_file(pane.dir() / "stty.txt").empty()) {
    std::this_thread::sleep_for(50ms);
  }
  const std::string stty = test_shell::read_file(pane.dir() / "stty.txt");
  EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
  EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;

  pane.tmux("send-keys -t t fg Enter");
  ASSERT_TRUE(wait_for("Coded by Kiln", ""));
  EXPECT_TRUE(wait_for("1", "#{cursor_flag}"));
}

// What a pane was sent holds only sequences the player forms: no OSC, DCS, bell, reset or
// report request, no changed title and no written paste buffer.
void expect_nothing_hostile_reached(const Pane& pane, const std::string& title_before) {
  const std::string sent = pane.sent();
  ASSERT_FALSE(sent.empty());
  TerminalModel term;
  term.feed(sent);
  EXPECT_TRUE(term.foreign.empty()) << term.foreign.front();
  for (const std::string needle : {"\x1b]", "\x1bP", "\x1b\\", "\x07", "\x1b" "c", "\x1b[6n"}) {
    EXPECT_EQ(sent.find(needle), std::string::npos);
  }
  EXPECT_EQ(pane.tmux("display -p -t t '#{pane_title}'"), title_before);
  EXPECT_EQ(pane.tmux("show-buffer 2>/dev/null"), "");
}

TEST_F(PlayerInTmux, HostileOutputNeverReachesTheTerminal) {
  const std::string hostile =
      "\x1b[2J\x1b]0;owned title\x07\x1b]52;c;ZWNobyBvd25lZA==\x07\x1bP+q544e\x1b\\\x1b[0;68;\"rm -rf ~\";13p"
      "\x1b]2;again\x1b\\\x9b" "31m\x9d" "0;c1\x9c\x1b[?1049h\x1b[6n\x1b[21t\x1b" "c\x07\x08\x09\x0b\x0c\x0e\x0f\x1a\x7f"
      "\x1b[1;33;44mvisible\x1b[0m\r\n";
  const fs::path exe = write_exe("player_hostile.exe", {hostile.begin(), hostile.end()});
  Pane pane(80, 25, play_command(exe, "--cps 2000"));
  const std::string title_before = pane.tmux("display -p -t t '#{pane_title}'");
  ASSERT_EQ(pane.wait_exit(), 0);

  expect_nothing_hostile_reached(pane, title_before);
}

// An art file for a pane, written whole under a name of this process's own.
fs::path write_art(const std::string& name, const std::string& bytes) {
  const fs::path path = fs::path(ANSINTRO_BINARY_DIR) / "tests" / (std::to_string(getpid()) + "-" + name);
  test_shell::write_file(path, bytes);
  return path;
}

// Art taller than the screen scrolls up as it arrives, as on a BBS, and leaves the screen the
// art console model leaves; its SAUCE stands on the line below.
TEST_F(PlayerInTmux, ArtFileScrollsAsItArrivesWithItsSauceBelow) {
  const fs::path art = write_art("tall.ans", art_test::tall_art());
  Pane pane(80, 27, play_command(art, "--cps 20000"));  // the prompt's row below the caption: nothing scrolls
  ASSERT_EQ(pane.wait_exit(), 0);
  const auto bytes = io::read_file(art.string());
  const timeline::ArtRun show = timeline::record_art(bytes, art.string(), 20000);
  timeline::Playback playback = timeline::start_playback(show.recording);
  timeline::advance_to(playback, show.recording.duration());
  expect_pane_shows(pane.screen(), timeline::frame_of(playback));
  EXPECT_NE(pane.tmux("capture-pane -p -t t").find("row " + std::to_string(art_test::kTallRows)), std::string::npos);
  std::istringstream capture(pane.tmux("capture-pane -p -t t"));
  std::string line;
  for (int row = 1; row <= 26; ++row) std::getline(capture, line);
  EXPECT_EQ(line.rfind("\"Tall piece\" by Kit / Ourselves", 0), 0u) << line;
  fs::remove(art);
}

// A piece whose SAUCE asks for iCE colour shows its bright backgrounds on a 24-bit terminal;
// in 16 colours the player says afterwards what such a terminal may not show.
TEST_F(PlayerInTmux, IceColoursShowBrightBackgrounds) {
  const fs::path art = write_art("ice.ans", art_test::blinking_red_art(art::kIceColourFlag));
  {
    Pane pane(80, 27, play_command(art, "--cps 20000"));
    ASSERT_EQ(pane.wait_exit(), 0);
    const TerminalModel screen = pane.screen();
    EXPECT_EQ(screen.cells[0][0].bg, "rgb:FF5555");
    EXPECT_EQ(screen.cells[0][5].bg, "rgb:AA0000");
  }
  Pane pane(80, 26, "env LC_ALL=C.UTF-8 " + quote(kAnsintro) + " play " + quote(art.string()) + " --colors 16 --cps 20000 2> err");
  ASSERT_EQ(pane.wait_exit(), 0);
  const std::string err = test_shell::read_file(pane.dir() / "err");
  EXPECT_NE(err.find("iCE colours in 16 colours"), std::string::npos) << err;
  EXPECT_NE(err.find("--colors 256 or truecolor"), std::string::npos) << err;
  fs::remove(art);
}

// However `play` of an art file ends, what the shell prints next stands below everything
// drawn, the caption included; in an exact 80 x 25 terminal the caption stands in place of the
// last row at the end of the piece.
TEST_F(PlayerInTmux, ThePromptNeverLandsOnTheArt) {
  const fs::path tall = write_art("end_tall.ans", art_test::tall_art());
  std::string top_art = "\x1b[2J";
  for (int r = 1; r <= 10; ++r) top_art += "\x1b[1;33mline " + std::to_string(r) + "\r\n";
  const fs::path top = write_art("end_top.ans", top_art + "\x1b[H" + art_test::sauce("Top", "Kit", "Ourselves"));
  struct Case {
    const char* name;
    int rows;
    fs::path art;
    std::string flags;
    const char* keys = nullptr;  // sent once "row 3" shows
  };
  const Case cases[] = {
      {"seen to its end, caption below", 26, tall, "--cps 20000"},
      {"seen to its end in 80x25", 25, tall, "--cps 20000"},
      {"the art leaves its cursor at the top", 26, top, "--cps 20000"},
      {"the art leaves its cursor at the top, 80x25", 25, top, "--cps 20000"},
      {"--stop-at", 26, tall, "--cps 300 --stop-at 1"},
      {"q", 25, tall, "--cps 300", "q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pane pane(80, c.rows, play_command(c.art, c.flags) + "; printf PROMPT");
    if (c.keys) {
      ASSERT_TRUE(wait_for_screen(pane, "row 3")) << pane.tmux("capture-pane -p -t t");
      pane.tmux(std::string("send-keys -t t ") + c.keys);
    }
    if (c.rows == 25 && !c.keys && c.flags.find("stop-at") == std::string::npos) {
      const std::string caption = c.art == tall ? "\"Tall piece\" by Kit / Ourselves" : "\"Top\" by Kit / Ourselves";
      EXPECT_TRUE(wait_for_screen(pane, caption, 20s)) << "the caption never showed";
    }
    ASSERT_EQ(pane.wait_exit(), 0);
    std::istringstream capture(pane.tmux("capture-pane -p -t t"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(capture, line);) lines.push_back(line);
    const auto prompt = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("PROMPT", 0) == 0; });
    ASSERT_NE(prompt, lines.end()) << pane.tmux("capture-pane -p -t t");
    EXPECT_EQ(prompt->find_first_not_of(' ', 6), std::string::npos) << *prompt;
    for (auto below = prompt + 1; below != lines.end(); ++below)
      EXPECT_EQ(below->find_first_not_of(' '), std::string::npos) << "below the prompt: " << *below;
    ASSERT_NE(prompt, lines.begin());
    EXPECT_NE((prompt - 1)->find_first_not_of(' '), std::string::npos) << "the art is gone";
  }
  fs::remove(tall);
  fs::remove(top);
}

TEST_F(PlayerInTmux, HostileArtNeverReachesTheTerminal) {
  const fs::path art = write_art("hostile.ans", art_test::hostile_art());
  Pane pane(80, 26, play_command(art, "--cps 2000"));
  const std::string title_before = pane.tmux("display -p -t t '#{pane_title}'");
  ASSERT_EQ(pane.wait_exit(), 0);
  expect_nothing_hostile_reached(pane, title_before);
  EXPECT_NE(pane.tmux("capture-pane -p -t t").find("sauce title"), std::string::npos);  // the caption, as glyphs
  fs::remove(art);
}

TEST_F(PlayerInTmux, CastReplaysToTheSameEndScreen) {
  for (const fs::path& exe : intros()) {
    SCOPED_TRACE(exe.filename().string());
    timeline::ClockOptions clock;
    clock.bytes_per_second = 5000;
    const auto recording = timeline::record(io::read_file(exe.string()), exe.string(), clock);
    std::ostringstream cast;
    player::write_cast(cast, recording, {});

    std::string error;
    const auto events = player_test::read_cast(cast.str(), error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_NEAR(events.back().time, recording.duration(), 1e-6);
    // The output of every event, one after another, as a viewer plays it.
    const fs::path out = fs::path(ANSINTRO_BINARY_DIR) / "tests" / "player_cast.out";
    {
      std::ofstream file(out, std::ios::binary);
      for (const auto& event : events) file << event.data;
    }
    const timeline::Frame end = model_frame_at(exe, clock, 1e9);
    Pane pane(80, 25, "cat " + quote(out.string()));
    ASSERT_EQ(pane.wait_exit(), 0);
    expect_pane_shows(pane.screen(), end);
    EXPECT_EQ(pane.tmux("display -p -t t '#{cursor_flag} #{cursor_x},#{cursor_y}'"), "1 0,2\n");

    // asciinema itself reads the file the same way.
    if (shell("command -v asciinema >/dev/null 2>&1 && echo yes") != "yes\n") continue;
    const fs::path cast_path = fs::path(ANSINTRO_BINARY_DIR) / "tests" / "player_cast.cast";
    std::ofstream(cast_path, std::ios::binary) << cast.str();
    Pane viewer(80, 25, "asciinema cat " + quote(cast_path.string()));
    ASSERT_EQ(viewer.wait_exit(), 0);
    expect_pane_shows(viewer.screen(), end);
  }
}

// The seconds the pause line says the run stands at ("Paused at 12.3 s of ..."), or -1.
double paused_at(const std::string& capture) {
  const std::size_t at = capture.find("Paused at ");
  return at == std::string::npos ? -1 : std::stod(capture.substr(at + 10));
}

// Polls the pane until `done` holds for its capture (with colours); false after the timeout.
template <typename Done>
bool wait_for_capture(const Pane& pane, Done done, std::chrono::seconds timeout = 10s) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (done(pane.tmux("capture-pane -p -e -t t"))) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// Space holds the run, the arrows skip 5 s either way (back is the same screen, redrawn from
// the recording), `?` shows the keys and any key takes them away, End and Enter end the run.
TEST_F(PlayerInTmux, KeysPauseSkipAndEndTheRun) {
  const fs::path exe = write_exe("player_keys.exe", player_test::intro_stream());
  timeline::ClockOptions clock;
  clock.bytes_per_second = 50;  // the picture takes about 6 s, the whole run 16 s
  for (const char* end_key : {"End", "Enter"}) {
    SCOPED_TRACE(end_key);
    Pane pane(80, 25, play_command(exe, "--cps 50"));
    ASSERT_TRUE(wait_for_screen(pane, "\xE2\x94\x80")) << "the picture never came";
    pane.tmux("send-keys -t t Space");
    ASSERT_TRUE(wait_for_screen(pane, "Paused at"));
    const std::string held = pane.tmux("capture-pane -p -e -t t");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(pane.tmux("capture-pane -p -e -t t"), held) << "a paused run moved on";

    pane.tmux("send-keys -t t Right");
    std::string ahead;
    ASSERT_TRUE(wait_for_capture(pane, [&](const std::string& now) { return (ahead = now) != held; }));
    EXPECT_NEAR(paused_at(ahead) - paused_at(held), 5.0, 0.11) << ahead;
    pane.tmux("send-keys -t t Left");
    EXPECT_TRUE(wait_for_capture(pane, [&](const std::string& now) { return now == held; }))
        << "5 s on and 5 s back is not the same screen";

    pane.tmux("send-keys -t t ?");
    EXPECT_TRUE(wait_for_screen(pane, "Keys while playing", 10s));
    pane.tmux("send-keys -t t x");
    EXPECT_TRUE(wait_for_capture(pane, [&](const std::string& now) { return now == held; })) << "the keys stayed";

    pane.tmux(std::string("send-keys -t t ") + end_key);
    ASSERT_EQ(pane.wait_exit(10s), 0);
    expect_pane_shows(pane.screen(), model_frame_at(exe, clock, 1e9));
  }
}

TEST_F(PlayerInTmux, PlusAndMinusStepThroughTheBaudMenu) {
  const fs::path exe = write_exe("player_speed.exe", player_test::intro_stream());
  Pane pane(80, 25, play_command(exe, "--baud 300"));
  ASSERT_TRUE(wait_for_screen(pane, "\xE2\x94\x80")) << "the picture never came";
  pane.tmux("send-keys -t t +");
  EXPECT_TRUE(wait_for_screen(pane, "1200 baud", 10s));
  pane.tmux("send-keys -t t -");
  EXPECT_TRUE(wait_for_screen(pane, " 300 baud", 10s));
  pane.tmux("send-keys -t t -");
  EXPECT_TRUE(wait_for_screen(pane, "the slowest", 10s));
  pane.tmux("send-keys -t t End");
  EXPECT_EQ(pane.wait_exit(10s), 0);
}

// A window made smaller mid-run holds the run with a message; made large again, it shows the
// whole picture, not the part the small window kept.
TEST_F(PlayerInTmux, ASmallWindowWaitsAndAResizeRedrawsAll) {
  const fs::path exe = write_exe("player_resize.exe", player_test::intro_stream());
  timeline::ClockOptions clock;
  clock.bytes_per_second = 100;  // the picture stands about 3 s in
  const auto recording = timeline::record(io::read_file(exe.string()), exe.string(), clock);
  std::size_t cells = 0;
  const std::size_t offset = picture_standing_offset(recording.output, cells);
  const double at = recording.stream_start + (static_cast<double>(offset) + 0.5) / clock.bytes_per_second;
  Pane pane(80, 25, play_command(exe, "--cps 100 --stop-at " + std::to_string(at)));
  ASSERT_TRUE(wait_for_screen(pane, "\xE2\x94\x80")) << "the picture never came";
  pane.tmux("resize-window -t t -x 60 -y 20");
  ASSERT_TRUE(wait_for_screen(pane, "The window is 60x20", 10s)) << pane.tmux("capture-pane -p -t t");
  // Long enough for the run to have reached its end, had it not waited.
  std::this_thread::sleep_for(std::chrono::duration<double>(at));
  EXPECT_EQ(test_shell::read_file(pane.dir() / "rc"), "") << "the run went on in a window too small to show it";
  pane.tmux("resize-window -t t -x 80 -y 25");
  ASSERT_EQ(pane.wait_exit(), 0);
  expect_pane_shows(pane.screen(), model_frame_at(exe, clock, at));
}

// TERM=dumb and a locale that is not UTF-8 are refused with what to set; --utf8 overrides the locale.
TEST_F(PlayerInTmux, SaysWhatToSetForATerminalThatCannotShowIt) {
  const fs::path exe = write_exe("player_environment.exe", player_test::intro_stream());
  struct Case {
    const char* env;
    const char* flags;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"LC_ALL=C.UTF-8 TERM=dumb", "", 2, "TERM=dumb"},
      {"LC_ALL= LC_CTYPE= LANG=C", "", 2, "LANG=C is not UTF-8"},
      {"LC_ALL= LC_CTYPE= LANG=C", "--utf8", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env);
    Pane pane(80, 25, play_command(exe, std::string("--cps 1000000 ") + c.flags + " 2> err", c.env));
    EXPECT_EQ(pane.wait_exit(), c.status);
    const std::string err = test_shell::read_file(pane.dir() / "err");
    if (c.status == 0) {
      EXPECT_EQ(err, "");
    } else {
      EXPECT_NE(err.find(c.message), std::string::npos) << err;
      EXPECT_NE(err.find("set "), std::string::npos) << err;
    }
  }
}

TEST_F(PlayerInTmux, RefusesATerminalSmallerThan80x25) {
  const fs::path exe = write_exe("player_small.exe", player_test::intro_stream());
  Pane pane(79, 25, play_command(exe, "--cps 1000000") + " 2> err");
  EXPECT_EQ(pane.wait_exit(), 2);
  const std::string err = test_shell::read_file(pane.dir() / "err");
  EXPECT_NE(err.find("79x25"), std::string::npos) << err;
  EXPECT_NE(err.find("ansintro render"), std::string::npos) << err;
}

TEST(PlayerCommand, RefusesWhatItCannotPlay) {
  const fs::path exe = write_exe("player_refuse.exe", player_test::intro_stream());
  struct Case {
    std::string flags, redirect, message;
  };
  const Case cases[] = {
      {"", "> /dev/null", "not a terminal"},
      {"--baud 4800", "", "4800 is not a serial line speed"},
      {"--colors 88", "", "--colors 88"},
  };
  for (const Case& c : cases) {
    int status = 0;
    const std::string err =
        shell(quote(kAnsintro) + " play " + quote(exe.string()) + " " + c.flags + " 2>&1 " + c.redirect + " </dev/null", &status);
    EXPECT_EQ(status, 2) << c.flags;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

}  // namespace
