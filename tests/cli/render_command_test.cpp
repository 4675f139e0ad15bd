// `ansintro render` as a user runs it: what it writes, and what it says when it cannot.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "art/sauce.h"
#include "tests/art/show_fixture.h"
#include "tests/player/cast_reader.h"
#include "tests/render/decode.h"
#include "tests/support/ansintro.h"
#include "tests/support/shell.h"

namespace {

namespace fs = std::filesystem;

using CommandResult = test_shell::Outcome;

// `ansintro ARGS`; its standard output and error as one text, `out`.
CommandResult ansintro(const std::string& args) { return test_shell::ansintro(args + " 2>&1"); }

const std::string& kExe = test_shell::kIntro;
// An ANSI art file: render shows art, but a web page carries a program.
const std::string kArt = std::string(ANSINTRO_SOURCE_DIR) + "/stream/logo.ans";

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
  ASSERT_EQ(run.exit_code, 0) << run.out;
  render_test::RgbPicture picture = render_test::read_png(out);
  EXPECT_EQ(picture.width, 720);
  EXPECT_EQ(picture.height, 540);
  // The asciicast comes from the player's writer: a version 2 header, then output events.
  const std::string cast = folder_ + "/run.cast";
  run = ansintro("render " + kExe + " -o " + cast + " --cps 100000");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  std::ifstream in(cast);
  std::string header, event;
  std::getline(in, header);
  std::getline(in, event);
  EXPECT_EQ(header.rfind("{\"version\": 2, \"width\": 80, \"height\": 25", 0), 0u) << header;
  EXPECT_EQ(event.rfind("[0.", 0), 0u) << event;
  EXPECT_EQ(leftovers(folder_), 0);
}

// The page carries everything: one script, no address to fetch, a policy that allows no
// network; and the same run gives the same bytes. (tests/web/page_test.cpp plays it.)
TEST_F(RenderCommand, WritesASelfContainedReproduciblePage) {
#ifndef ANSINTRO_WEB_PAGES
  GTEST_SKIP() << "this ansintro was built without emscripten and writes no pages";
#endif
  const std::string page = folder_ + "/intro.html", again = folder_ + "/again.html";
  CommandResult run = ansintro("render " + kExe + " -o " + page + " --cps 9000");
  ASSERT_EQ(run.exit_code, 0) << run.out;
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

// The ANSImation carries the SAUCE of the built-in pictures, the logo's names and their date.
TEST_F(RenderCommand, WritesAnAnsimationWithThePicturesSauce) {
  const std::string out = folder_ + "/intro.ANS";
  const CommandResult run = ansintro("render " + kExe + " -o " + out);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  };
  const std::vector<std::uint8_t> file = read(out);
  const std::optional<art::Sauce> sauce = art::split_sauce(file, out).sauce;
  const std::vector<std::uint8_t> logo_file = read(std::string(ANSINTRO_SOURCE_DIR) + "/stream/logo.ans");
  const std::optional<art::Sauce> logo = art::split_sauce(logo_file, "logo.ans").sauce;
  ASSERT_TRUE(sauce && logo);
  EXPECT_EQ(sauce->title, logo->title);
  EXPECT_EQ(sauce->author, logo->author);
  EXPECT_EQ(sauce->group, logo->group);
  EXPECT_EQ(sauce->date, logo->date);
  EXPECT_EQ(sauce->tinfo1, 80);
  EXPECT_EQ(sauce->tinfo2, 25);
  EXPECT_EQ(leftovers(folder_), 0);
}

// A piece taller than the screen: the PNG holds every row, at the SAUCE width; --at one screen.
TEST_F(RenderCommand, AnArtFileIsDrawnWholeAtItsFullHeight) {
  const std::string tall = folder_ + "/tall.ans";
  test_shell::write_file(tall, art_test::tall_art());
  const std::string png = folder_ + "/tall.png";
  CommandResult run = ansintro("render " + tall + " -o " + png);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  render_test::RgbPicture picture = render_test::read_png(png);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, art_test::kTallRows * 16);  // the final CR LF adds no blank row
  const render::Rgb red{255, 85, 85}, green{85, 255, 85};
  for (const int row : {1, 2, 25, 26, 59, 60}) {
    EXPECT_EQ(picture.at(3, (row - 1) * 16 + 8), row % 2 ? red : green) << "row " << row;
  }

  // SAUCE says 40 columns; the ninth pixel and the stretch apply to every row alike.
  std::string narrow_art = art_test::tall_art();
  narrow_art = narrow_art.substr(0, narrow_art.find('\x1a')) + art_test::sauce("Narrow", "Kit", "Ourselves", 40);
  test_shell::write_file(folder_ + "/narrow.ans", narrow_art);
  run = ansintro("render " + folder_ + "/narrow.ans -o " + png + " --9px --aspect");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  picture = render_test::read_png(png);
  EXPECT_EQ(picture.width, 40 * 9);
  EXPECT_EQ(picture.height, 1296);  // 960 rows of pixels, 1.35 times
  EXPECT_EQ(picture.at(3, 1296 - 4), green);

  // --at: the screen at that moment, as the console showed it, the last rows scrolled up.
  run = ansintro("render " + tall + " -o " + png + " --at 100 --cps 100000");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  picture = render_test::read_png(png);
  EXPECT_EQ(picture.height, 400);
  EXPECT_EQ(picture.at(3, 23 * 16 + 8), green);  // row 60 of the piece on screen row 24

  // A GIF of its arrival ends on that screen; a cast carries the SAUCE in its title.
  const std::string gif = folder_ + "/tall.gif";
  run = ansintro("render " + tall + " -o " + gif + " --cps 20000");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const render_test::GifMovie movie = render_test::read_gif(gif);
  ASSERT_FALSE(movie.frames.empty());
  EXPECT_EQ(movie.frames.back().picture, picture);
  const std::string cast = folder_ + "/tall.cast";
  run = ansintro("render " + tall + " -o " + cast + " --cps 20000");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  std::ifstream in(cast);
  std::string header;
  std::getline(in, header);
  EXPECT_NE(header.find("\"title\": \"\\\"Tall piece\\\" by Kit / Ourselves\""), std::string::npos) << header;
  EXPECT_EQ(leftovers(folder_), 0);
}

// Rows that scroll in are blank black, as art viewers draw them: no bar of the last background
// through cells the art skips.
TEST_F(RenderCommand, RowsThatScrollInAreBlack) {
  const std::string file = folder_ + "/blue.ans";
  test_shell::write_file(file, art_test::scrolled_blue_art());
  const render::Rgb black{0, 0, 0}, blue{0, 0, 170};
  const std::string png = folder_ + "/blue.png";
  CommandResult run = ansintro("render " + file + " -o " + png);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  render_test::RgbPicture picture = render_test::read_png(png);
  ASSERT_EQ(picture.height, 27 * 16);  // 26 lines and the row of the x
  EXPECT_EQ(picture.at(0, 25 * 16), blue);  // "line 26" was written in blue
  for (const int col : {1, 6, 10}) EXPECT_EQ(picture.at((col - 1) * 8 + 4, 26 * 16 + 8), black) << "column " << col;
  EXPECT_EQ(picture.at(40 * 8, 25 * 16 + 8), black);  // right of "line 26", in a row that scrolled in
  // The screen at the end, as `play` shows it, agrees.
  run = ansintro("render " + file + " -o " + png + " --at 100 --cps 100000");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  picture = render_test::read_png(png);
  for (const int col : {1, 6, 10}) EXPECT_EQ(picture.at((col - 1) * 8 + 4, 24 * 16 + 8), black) << "column " << col;
  EXPECT_EQ(picture.at(40 * 8, 23 * 16 + 8), black);
}

// Bit 7 is a bright background where the SAUCE asks for iCE colour, or --ice; blink (drawn
// steady, in the dark colour) otherwise, or with --blink. PNG, GIF and cast alike.
TEST_F(RenderCommand, IceColoursFollowTheSauceUnlessAFlagSays) {
  const render::Rgb bright_red{255, 85, 85}, red{170, 0, 0};
  struct Case {
    std::uint8_t sauce_flags;
    std::string flags;
    render::Rgb shown;
  };
  for (const Case& c : {Case{1, "", bright_red}, Case{0, "", red}, Case{1, " --blink", red}, Case{0, " --ice", bright_red}}) {
    SCOPED_TRACE("SAUCE flags " + std::to_string(c.sauce_flags) + c.flags);
    const std::string file = folder_ + "/ice.ans";
    test_shell::write_file(file, art_test::blinking_red_art(c.sauce_flags));
    CommandResult run = ansintro("render " + file + " -o " + folder_ + "/ice.png" + c.flags);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    render_test::RgbPicture picture = render_test::read_png(folder_ + "/ice.png");
    ASSERT_EQ(picture.height, 16);
    EXPECT_EQ(picture.at(4, 8), c.shown);
    EXPECT_EQ(picture.at(5 * 8 + 4, 8), red);  // the cell without bit 7
    run = ansintro("render " + file + " -o " + folder_ + "/ice.gif --cps 100000" + c.flags);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    const render_test::GifMovie movie = render_test::read_gif(folder_ + "/ice.gif");
    ASSERT_FALSE(movie.frames.empty());
    EXPECT_EQ(movie.frames.back().picture.at(4, 8), c.shown);
    run = ansintro("render " + file + " -o " + folder_ + "/ice.cast --cps 100000" + c.flags);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    const std::string cast = test_shell::read_file(folder_ + "/ice.cast");
    const std::string sgr = "48;2;" + std::to_string(c.shown.r) + ";" + std::to_string(c.shown.g) + ";" + std::to_string(c.shown.b);
    EXPECT_NE(cast.find(sgr), std::string::npos) << cast;
  }
  const CommandResult both = ansintro("render " + folder_ + "/ice.ans -o " + folder_ + "/x.png --ice --blink");
  EXPECT_NE(both.exit_code, 0);
  EXPECT_NE(both.out.find("excludes"), std::string::npos) << both.out;
}

// The SAUCE font name chooses the face (an unknown one falls back to IBM VGA with a note),
// its letter-spacing and aspect flags the ninth column and the stretch; --font overrides.
TEST_F(RenderCommand, TheSauceChoosesTheFontSpacingAndStretch) {
  const std::string art = "\x1b[1;37;44mAB\xDB\xC4\x1b[0m\r\n\x1b[33mtwo\r\n";
  const std::string ega = folder_ + "/ega.ans";
  test_shell::write_file(ega, art + art_test::sauce("Ega", "Kit", "Ourselves", 80, 0, "IBM EGA"));
  struct Case {
    const char* name;
    std::string sauce_font;
    std::uint8_t sauce_flags;
    std::string flags;
    int width, height;
    const char* note;
  };
  const Case cases[] = {
      {"IBM EGA: 8x14", "IBM EGA", 0, "", 640, 2 * 14, nullptr},
      {"IBM VGA 437", "IBM VGA 437", 0, "", 640, 2 * 16, nullptr},
      {"the 50-line name: 8x8", "IBM VGA50", 0, "", 640, 2 * 8, nullptr},
      {"--font overrides the SAUCE", "IBM EGA", 0, " --font 'ibm vga'", 640, 2 * 16, nullptr},
      {"an unknown name falls back to IBM VGA", "Amiga Topaz 1", 0, "", 640, 2 * 16, "\"Amiga Topaz 1\", which is not one drawn here"},
      {"9-pixel letter spacing", "IBM VGA", 0x04, "", 720, 2 * 16, nullptr},
      {"the aspect flag stretches", "IBM VGA", 0x08, "", 640, 43, nullptr},
      {"square pixels: no stretch", "IBM VGA", 0x10, "", 640, 2 * 16, nullptr},
      {"MDA: 9x14", "", 0, " --font 'IBM MDA'", 720, 2 * 14, nullptr},
  };
  std::optional<render_test::RgbPicture> ega_picture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = folder_ + "/font.ans";
    test_shell::write_file(file, art + art_test::sauce("Font", "Kit", "Ourselves", 80, c.sauce_flags, c.sauce_font));
    const CommandResult run = ansintro("render " + file + " -o " + folder_ + "/font.png" + c.flags);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    if (c.note) {
      EXPECT_NE(run.out.find(c.note), std::string::npos) << run.out;
      EXPECT_NE(run.out.find("drawn in IBM VGA"), std::string::npos) << run.out;
    } else {
      EXPECT_EQ(run.out, "");
    }
    const render_test::RgbPicture picture = render_test::read_png(folder_ + "/font.png");
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    if (c.sauce_font == "IBM EGA" && c.flags.empty()) ega_picture = picture;
  }
  // --font names the same face the SAUCE does: the same pixels.
  const CommandResult run = ansintro("render " + ega + " -o " + folder_ + "/x.png --font 'IBM EGA'");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  ASSERT_TRUE(ega_picture);
  EXPECT_EQ(render_test::read_png(folder_ + "/x.png"), *ega_picture);
  const CommandResult bad = ansintro("render " + ega + " -o " + folder_ + "/x.png --font Topaz");
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.out.find("--font Topaz is not one of IBM VGA, IBM VGA50, IBM EGA, IBM EGA43, IBM MDA"), std::string::npos)
      << bad.out;
}

// Hostile bytes in the art and in its SAUCE are drawn as glyphs or dropped, never passed on.
TEST_F(RenderCommand, HostileArtIsDrawnNeverPassedOn) {
  const std::string hostile = folder_ + "/hostile.ans";
  test_shell::write_file(hostile, art_test::hostile_art());
  CommandResult run = ansintro("render " + hostile + " -o " + folder_ + "/hostile.png");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(render_test::read_png(folder_ + "/hostile.png").width, 640);
  run = ansintro("render " + hostile + " -o " + folder_ + "/hostile.cast --cps 100000");  // in one frame
  ASSERT_EQ(run.exit_code, 0) << run.out;
  std::ifstream in(folder_ + "/hostile.cast");
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  const std::string header = text.substr(0, text.find('\n'));
  EXPECT_EQ(header.find("\\u00"), std::string::npos) << header;  // no control byte in the title
  EXPECT_NE(header.find("sauce title"), std::string::npos) << header;
  std::string error;
  std::string sent;
  for (const auto& event : player_test::read_cast(text, error)) sent += event.data;
  ASSERT_TRUE(error.empty()) << error;
  const std::string needles[] = {"\x1b]", "\x1bP", "\x1b\\", "\x07", "\x1b" "c", "\x1b[6n", "\x1b[?1049h"};
  for (std::size_t i = 0; i < std::size(needles); ++i) EXPECT_EQ(sent.find(needles[i]), std::string::npos) << "needle " << i;
  EXPECT_NE(sent.find("sible"), std::string::npos);  // "visible", wrapped after column 80

  // A file that scrolls on and on is refused, not made into an image of unbounded height.
  std::string endless;
  for (int i = 0; i < 5000; ++i) endless += "x\n";
  test_shell::write_file(folder_ + "/endless.ans", endless);
  run = ansintro("render " + folder_ + "/endless.ans -o " + folder_ + "/endless.png");
  EXPECT_EQ(run.exit_code, 2) << run.out;
  EXPECT_NE(run.out.find(folder_ + "/endless.ans: the art is taller than 4000 rows"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(folder_ + "/endless.png"));
}

TEST_F(RenderCommand, RefusesWithAClearMessageAndLeavesNoFile) {
  fs::create_directories(folder_ + "/taken.png");  // a folder where the file should go
  test_shell::write_file(folder_ + "/BROKEN.EXE", "MZ\x01");     // cut short in its header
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
      // A web page fails as the other formats do.
      {folder_ + "/MISSING.EXE -o " + folder_ + "/out.html", folder_ + "/MISSING.EXE: cannot open"},
      {folder_ + "/BROKEN.EXE -o " + folder_ + "/out.html", folder_ + "/BROKEN.EXE: truncated MZ header"},
      {kArt + " -o " + folder_ + "/out.html --logo " + kArt, folder_ + "/out.html: --logo and --board name a program's pictures"},
      {kExe + " -o " + folder_ + "/out.html --fps 10", folder_ + "/out.html: --fps is for a .gif or .cast"},
      {kExe + " -o " + folder_ + "/out.png --logo x.ans", "--logo and --board are for a .html"},
      {kExe + " -o " + folder_ + "/out.html --logo " + folder_ + "/none.ans", folder_ + "/none.ans: cannot open"},
      {kExe + " -o " + folder_ + "/out.ans --9px", "--9px and --aspect are for a .gif or .png"},
      {kExe + " -o " + folder_ + "/out.ans --baud 2400", "--baud and --cps are not for a .ans"},
      {kExe + " -o " + folder_ + "/out.ans --at 3", "--at is for a .png"},
      {kExe + " -o " + folder_ + "/out.png --max-frames 10", "--max-frames is for a .gif or .cast"},
      {std::string(ANSINTRO_SOURCE_DIR) + "/stream/logo.ans -o " + folder_ + "/out.ans",
       "a .ans is formed from a program's run, and " + std::string(ANSINTRO_SOURCE_DIR) + "/stream/logo.ans is art already"},
  };
  for (const Case& c : cases) {
    CommandResult run = ansintro("render " + c.args);
    EXPECT_EQ(run.exit_code, 2) << c.args << "\n" << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << c.args << "\n" << run.out;
  }
  EXPECT_FALSE(fs::exists(folder_ + "/out.bmp"));
  EXPECT_FALSE(fs::exists(folder_ + "/out.png"));
  EXPECT_FALSE(fs::exists(folder_ + "/out.gif"));
  EXPECT_FALSE(fs::exists(folder_ + "/out.html"));
  EXPECT_FALSE(fs::exists(folder_ + "/out.ans"));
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
    EXPECT_NE(run.exit_code, 0) << c.args << "\n" << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << c.args << "\n" << run.out;
  }
  EXPECT_TRUE(fs::is_empty(folder_));
}

// A GIF or cast over --max-frames is refused before a frame is drawn, naming a frame rate that
// fits; that rate then gives a movie within the cap. A large one is said before it is made.
TEST_F(RenderCommand, AMovieOverTheFrameCapIsRefusedFirstWithARateThatFits) {
  const std::string gif = folder_ + "/capped.gif";
  CommandResult run = ansintro("render " + kExe + " -o " + gif + " --max-frames 50");
  ASSERT_EQ(run.exit_code, 2) << run.out;
  EXPECT_NE(run.out.find(gif + ": the GIF would hold "), std::string::npos) << run.out;
  const std::string give = "more than --max-frames 50; give --fps ";
  const std::size_t at = run.out.find(give);
  ASSERT_NE(at, std::string::npos) << run.out;
  const std::string fps = run.out.substr(at + give.size(), run.out.find(' ', at + give.size()) - at - give.size());
  EXPECT_TRUE(fs::is_empty(folder_));

  run = ansintro("render " + kExe + " -o " + gif + " --max-frames 50 --fps " + fps);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const render_test::GifMovie movie = render_test::read_gif(gif);
  EXPECT_LE(movie.frames.size(), 50u);
  EXPECT_GT(movie.frames.size(), 10u);

  run = ansintro("render " + kExe + " -o " + folder_ + "/capped.cast --max-frames 20");
  EXPECT_EQ(run.exit_code, 2) << run.out;
  EXPECT_NE(run.out.find("the cast would hold "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("or --max-frames 0 to lift the cap"), std::string::npos) << run.out;

  // The intro as a cast at 100 frames a second has well over a thousand: said first, then made.
  const std::string cast = folder_ + "/long.cast";
  run = ansintro("render " + kExe + " -o " + cast + " --fps 100 --max-frames 0");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_NE(run.out.find(cast + ": the cast will hold "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" frames, about "), std::string::npos) << run.out;
  EXPECT_GT(fs::file_size(cast), 0u);
  EXPECT_EQ(leftovers(folder_), 0);
}

TEST(RenderHelp, Answers) {
  CommandResult run = ansintro("render --help");
  EXPECT_EQ(run.exit_code, 0);
  for (const char* flag : {"--at", "--fps", "--9px", "--aspect", "--baud", "--cps", "--ips", "--max-frames"})
    EXPECT_NE(run.out.find(flag), std::string::npos) << flag;
}

}  // namespace
