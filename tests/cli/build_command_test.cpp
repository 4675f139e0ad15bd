// `ansintro build` as a user runs it: bad pictures are refused with a message naming the file,
// the place and the rule, a non-zero exit and no output file; good ones give the same bytes
// wherever and whenever they are built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "art/exe_credits.h"
#include "art/sauce.h"
#include "console/console.h"
#include "emu/machine.h"
#include "io/read_file.h"
#include "stream/executable.h"
#include "tests/support/ansintro.h"
#include "tests/support/shell.h"

namespace {

namespace fs = std::filesystem;


class BuildFromPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(ANSINTRO_BINARY_DIR) / "tests" /
           ("build_from_pictures_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  fs::path dir_;
};

// An art file: ESC[row;colH places each cell, SGR colours it.
std::string at(int row, int col, const std::string& sgr, const std::string& text) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H\x1b[" + sgr + "m" + text;
}

// A picture full of cells whose colours change at every step of any order: more stream than
// one segment holds.
std::string crowded(int top, int bottom, int skip_row) {
  std::string art;
  for (int row = top; row <= bottom; ++row) {
    if (row == skip_row) continue;
    for (int col = 1; col <= 80; ++col) {
      if (row == bottom && col == 80) continue;
      int colour = (row * 7 + col * 3) % 7;
      art += at(row, col, "0;" + std::to_string(31 + colour) + ";" + std::to_string(40 + (colour + 3) % 7), "#");
    }
  }
  return art;
}

TEST_F(BuildFromPictures, BadArtIsRefusedAndLeavesNoFile) {
  struct Case {
    std::string name;
    std::string option;  // --logo or --board
    std::string bytes;   // unset file: it does not exist
    bool exists;
    std::vector<std::string> message;  // parts the message must hold
  };
  const std::vector<Case> cases = {
      {"dollar", "--logo", at(13, 40, "0", "$"), true, {"dollar.ans: row 13, column 40", "24h"}},
      {"blink", "--logo", at(13, 40, "5;37", "X"), true, {"blink.ans: row 13, column 40", "blink"}},
      {"outside", "--logo", at(1, 5, "0", "X"), true,
       {"outside.ans: the drawing stands on row 1, 1 row above the logo's canvas (rows 2-24); move it 1 row down"}},
      {"corner", "--logo", at(24, 80, "0", "X"), true,
       {"corner.ans: row 24, column 80", "bottom-right cell"}},
      {"holdrow", "--board", at(12, 7, "0", "X"), true,
       {"holdrow.ans: row 12, column 7", "the board leaves row 12 blank"}},
      {"png", "--logo", "\x89PNG\r\n\x1a\n", true, {"png.ans: a PNG image, not ANSI art"}},
      {"crowded", "--board", crowded(3, 25, 12), true,
       {"bytes,", "over the limit of 65,535"}},
      {"sauce", "--logo", at(13, 40, "0", "X") + "\x1aSAUCE00Title", true, {"sauce.ans", "SAUCE"}},
      {"empty", "--logo", "", true, {"empty.ans", "empty"}},
      {"missing", "--board", "", false, {"missing.ans", "cannot open"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir_ / (c.name + ".ans");
    if (c.exists) test_shell::write_file(file, c.bytes);
    const test_shell::Outcome r = test_shell::ansintro("build " + c.option + " '" + file.string() + "' -o OUT.EXE", dir_);
    EXPECT_NE(r.exit_code, 0);
    for (const std::string& part : c.message)
      EXPECT_NE(r.err.find(part), std::string::npos) << "missing \"" << part << "\" in: " << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "OUT.EXE"));
    for (const auto& entry : fs::directory_iterator(dir_))
      EXPECT_EQ(entry.path().filename().string().find(".ansintro-"), std::string::npos)
          << "left behind: " << entry.path();
  }
}

TEST_F(BuildFromPictures, SameBytesInAnyFolderTimeZoneAndLocale) {
  fs::create_directories(dir_ / "one" / "deeper");
  fs::create_directories(dir_ / "two");
  const test_shell::Outcome a = test_shell::ansintro("build -o INTRO.EXE --save-stream STREAM.BIN",
                                                     dir_ / "one" / "deeper", "TZ=Pacific/Kiritimati LC_ALL=C.UTF-8");
  const test_shell::Outcome b =
      test_shell::ansintro("build -o INTRO.EXE --seed 1994", dir_ / "two", "TZ=America/St_Johns LC_ALL=POSIX");
  ASSERT_EQ(a.exit_code, 0) << a.err;
  ASSERT_EQ(b.exit_code, 0) << b.err;
  const std::string exe = test_shell::read_file(dir_ / "one" / "deeper" / "INTRO.EXE");
  EXPECT_GT(exe.size(), 1000u);
  EXPECT_EQ(exe, test_shell::read_file(dir_ / "two" / "INTRO.EXE"));
  // The saved stream is the one inside the executable, followed there by its end mark, and
  // the load image ends there: the SAUCE record after it is the pictures' credits.
  const std::string stream = test_shell::read_file(dir_ / "one" / "deeper" / "STREAM.BIN");
  const std::vector<std::uint8_t> bytes(exe.begin(), exe.end());
  const std::size_t image = stream::load_image(bytes).size();
  EXPECT_EQ(exe.substr(image - stream.size() - 1, stream.size() + 1), stream + "$");
  const std::optional<art::Sauce> sauce = art::sauce_at_end(bytes, "INTRO.EXE");
  ASSERT_TRUE(sauce.has_value());
  EXPECT_EQ(sauce->data_type, art::kExecutableData);
  EXPECT_EQ(sauce->file_size, image);
  EXPECT_EQ(exe[image], '\x1a');
  const art::PictureCredits credits = art::credits_from_comments(sauce->comments);
  EXPECT_EQ(credits.logo.author, "Kiln");
  EXPECT_EQ(credits.board.title, "Cinder BBS");
  // The project's own INTRO.EXE is made the same way.
  EXPECT_EQ(exe, test_shell::read_file(ANSINTRO_BINARY_DIR "/INTRO.EXE"));
  // The summary names the stream's size and the phases.
  EXPECT_NE(a.err.find("stream"), std::string::npos);
  EXPECT_NE(a.err.find("hold"), std::string::npos);
}

TEST_F(BuildFromPictures, SeedChangesTheStream) {
  ASSERT_EQ(test_shell::ansintro("build -o A.EXE --seed 2", dir_).exit_code, 0);
  ASSERT_EQ(test_shell::ansintro("build -o B.EXE --seed 3", dir_).exit_code, 0);
  const std::string a = test_shell::read_file(dir_ / "A.EXE");
  const std::string b = test_shell::read_file(dir_ / "B.EXE");
  EXPECT_NE(a, b);
}

}  // namespace

// And `ansintro build --stream`: the executable it writes, and nothing at all when it fails.
namespace {

std::size_t files_in(const std::string& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(BuildCommand, WritesTheLinkedExecutable) {
  test_shell::TempFolder folder;
  test_shell::write_file(folder / "s.bin", "\x1b[2Jhello\r\n");
  auto r = test_shell::run({test_shell::kAnsintro, "build", "--stream", folder / "s.bin", "-o", folder / "OUT.EXE"});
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
  const Case cases[] = {
      {"mark.bin", "ab$c", "24h at offset 2", 1},
      {"long.bin", std::string(65535 + 3, 'x'), "3 over the limit", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_shell::write_file(folder / c.name, c.bytes);
    auto r = test_shell::run({test_shell::kAnsintro, "build", "--stream", folder / c.name, "-o", folder / "OUT.EXE"});
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_NE(r.err.find(folder / c.name), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "OUT.EXE"));
  }
  auto missing = test_shell::run({test_shell::kAnsintro, "build", "--stream", folder / "none.bin", "-o", folder / "OUT.EXE"});
  EXPECT_EQ(missing.exit_code, 2);
  test_shell::write_file(folder / "good.bin", "fine");
  auto no_folder = test_shell::run({test_shell::kAnsintro, "build", "--stream", folder / "good.bin", "-o", folder / "no/such/OUT.EXE"});
  EXPECT_EQ(no_folder.exit_code, 2);
  EXPECT_NE(no_folder.err.find(folder / "no/such/OUT.EXE"), std::string::npos) << no_folder.err;
  // With --save-stream there are two outputs: when either cannot be written, neither is.
  const std::vector<std::vector<std::string>> two_outputs = {
      {"--save-stream", folder / "KEPT.BIN", "-o", folder / "no/such/OUT.EXE"},
      {"--save-stream", folder / "KEPT.BIN", "-o", folder.path()},
      {"--save-stream", folder.path(), "-o", folder / "OUT.EXE"},
  };
  for (const auto& outputs : two_outputs) {
    std::vector<std::string> argv = {test_shell::kAnsintro, "build", "--stream", folder / "good.bin"};
    argv.insert(argv.end(), outputs.begin(), outputs.end());
    auto r = test_shell::run(argv);
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "KEPT.BIN")) << r.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "OUT.EXE")) << r.err;
  }
  EXPECT_EQ(files_in(folder.path()), 3u);  // the stream files only
}

// Two bad pictures: every problem of both files in one run, one a line, each saying what to
// do, with the scene named as "the logo" or "the board".
TEST_F(BuildFromPictures, EveryProblemOfBothPicturesInOneRunOneALine) {
  test_shell::write_file(dir_ / "logo.ans", at(1, 40, "0", "T") + at(5, 3, "0", "$$$$") + at(9, 1, "5;37", "XY") +
                                              at(25, 1, "0", "Z"));
  test_shell::write_file(dir_ / "board.ans", at(12, 1, "0", std::string(10, '-')) + at(20, 4, "0", "$"));
  const test_shell::Outcome r = test_shell::ansintro("build --logo logo.ans --board board.ans -o OUT.EXE", dir_);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err,
            "ansintro build: logo.ans: row 1, column 40: the logo's canvas is rows 2-24, so nothing may stand on "
            "row 1; move these cells onto rows 2-24 or leave them out\n"
            "ansintro build: logo.ans: row 5, columns 3-6: a $ (24h) ends a DOS string, so the stream would stop "
            "there; draw another glyph in its place\n"
            "ansintro build: logo.ans: row 9, columns 1-2: blink or a bright iCE background (attribute bit 7) cannot be "
            "built: the intro runs on a console that blinks bit 7, and its stream sets colours only with SGR 0, 1, "
            "30-37 and 40-47; use a dark background (40-47) here\n"
            "ansintro build: logo.ans: row 25, column 1: the logo's canvas is rows 2-24, so nothing may stand on "
            "row 25; move these cells onto rows 2-24 or leave them out\n"
            "ansintro build: board.ans: row 12, columns 1-10: the board leaves row 12 blank: the hold writes "
            "invisible glyphs across it, which would hide these cells; move them to another row\n"
            "ansintro build: board.ans: row 20, column 4: a $ (24h) ends a DOS string, so the stream would stop "
            "there; draw another glyph in its place\n");
  EXPECT_EQ(r.err.find("\\n"), std::string::npos);
  EXPECT_EQ(r.err.find("scene"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "OUT.EXE"));
}

// --fit mends a picture that only scrolls and stands a row too low, saying each change, and
// the same file without it is refused with a hint that names it.
TEST_F(BuildFromPictures, FitMendsWhatOnlyScrollsAndMovesTheDrawingOntoItsCanvas) {
  test_shell::write_file(dir_ / "low.ans", at(3, 10, "0;1;33", "top") + at(25, 10, "0;36", "bottom") + "\r\n");
  const test_shell::Outcome refused = test_shell::ansintro("build --logo low.ans -o OUT.EXE", dir_);
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("low.ans: row 25, column 1: the line feed at the end of the art scrolls the screen"),
            std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("ansintro build --fit leaves it out"), std::string::npos) << refused.err;
  const test_shell::Outcome fitted = test_shell::ansintro("build --logo low.ans --fit -o OUT.EXE --save-stream OUT.BIN", dir_);
  ASSERT_EQ(fitted.exit_code, 0) << fitted.err;
  EXPECT_NE(fitted.err.find("ansintro build: --fit: low.ans: left out the final line end(s), which only scrolled "
                            "the screen\n"),
            std::string::npos)
      << fitted.err;
  EXPECT_NE(fitted.err.find("ansintro build: --fit: low.ans: moved the drawing 1 row up onto the logo's canvas "
                            "(rows 2-24)\n"),
            std::string::npos)
      << fitted.err;
  // The drawing, glyphs and colours as they were, one row higher: "bottom" in cyan on row 24
  // at the end of the logo's draw.
  console::Console replay;
  std::string drawn[25];
  replay.on_event = [&](const console::Event& e) {
    const console::Cell& cell = console::cell_at(replay, e.pos);
    if (e.kind == console::EventKind::cell_changed && (cell.attr == 0x03 || cell.attr == 0x0E))
      drawn[e.pos.row - 1].resize(80, '.'), drawn[e.pos.row - 1][e.pos.col - 1] = static_cast<char>(cell.glyph);
  };
  console::feed(replay, test_shell::read_file(dir_ / "OUT.BIN"));
  EXPECT_EQ(drawn[1].substr(9, 3), "top");
  EXPECT_EQ(drawn[23].substr(9, 6), "bottom");
  EXPECT_TRUE(drawn[24].empty());
}

// --credit and --hold: the words on row 2 of the end screen, the board standing whole about as
// long as asked; what is not asked for stays as the stream built without options.
TEST_F(BuildFromPictures, YourCreditAndYourHold) {
  ASSERT_EQ(test_shell::ansintro("build -o PLAIN.EXE --save-stream PLAIN.BIN", dir_).exit_code, 0);
  const test_shell::Outcome own = test_shell::ansintro("build -o OWN.EXE --credit 'Drawn by Zedd [ABC]' --hold 2 --save-stream OWN.BIN", dir_);
  ASSERT_EQ(own.exit_code, 0) << own.err;
  EXPECT_NE(own.err.find("standing whole for 2.0"), std::string::npos) << own.err;
  const std::string plain = test_shell::read_file(dir_ / "PLAIN.BIN");
  const std::string mine = test_shell::read_file(dir_ / "OWN.BIN");
  console::Console end;
  console::feed(end, mine);
  EXPECT_EQ(end.violation_count, 0u);
  std::string row2;
  for (int col = 1; col <= 80; ++col) row2 += static_cast<char>(console::cell_at(end, {2, col}).glyph);
  EXPECT_EQ(row2.substr(22, 35), "\xFA \xFA\xFA \xC4\xC4 Drawn by Zedd [ABC] \xC4\xC4 \xFA\xFA \xFA");
  EXPECT_EQ(end.cursor, (console::Position{3, 1}));
  // The default hold is about 0.3 s, so two seconds take about 1.7 s more of writes.
  const double added = static_cast<double>(mine.size()) - static_cast<double>(plain.size());
  EXPECT_GT(added, 1.6 * 2950);
  EXPECT_LT(added, 1.8 * 2950);
  // The credit alone changes only what follows the board's erase.
  ASSERT_EQ(test_shell::ansintro("build -o C.EXE --credit 'Drawn by Zedd [ABC]' --save-stream C.BIN", dir_).exit_code, 0);
  const std::string credited = test_shell::read_file(dir_ / "C.BIN");
  const std::size_t closing = plain.rfind("\x1b[2J\r\n\x1b[2J");
  ASSERT_NE(closing, std::string::npos);
  EXPECT_EQ(credited.substr(0, closing), plain.substr(0, closing));

  const test_shell::Outcome too_long = test_shell::ansintro("build -o X.EXE --hold 30", dir_);
  EXPECT_EQ(too_long.exit_code, 1);
  EXPECT_NE(too_long.err.find("ansintro build: --hold: a hold of 30.0 s makes the stream "), std::string::npos)
      << too_long.err;
  EXPECT_NE(too_long.err.find(" fit with these pictures"), std::string::npos) << too_long.err;
  const test_shell::Outcome dollar = test_shell::ansintro("build -o X.EXE --credit 'costs $5'", dir_);
  EXPECT_EQ(dollar.exit_code, 1);
  EXPECT_NE(dollar.err.find("--credit: a $ would end the DOS string"), std::string::npos) << dollar.err;
  EXPECT_FALSE(fs::exists(dir_ / "X.EXE"));
}

}  // namespace
