// The web page in a real browser (Debian's headless Chromium): at any moment and speed its canvas
// equals `ansintro render --at` pixel for pixel, seeking lands where opening lands, hostile bytes
// stay inert and ask for nothing from the network, and the save link holds the program itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "stream/executable.h"
#include "tests/render/decode.h"
#include "tests/support/ansintro.h"
#include "tests/support/shell.h"
#include "tests/web/browser.h"

namespace {

using render_test::RgbPicture;

using test_shell::kAnsintro;
const std::string kExe = std::string(ANSINTRO_BINARY_DIR) + "/INTRO.EXE";

test_shell::Outcome ansintro(std::vector<std::string> args) {
  args.insert(args.begin(), kAnsintro);
  return test_shell::run(args);
}

// "at" is 1e9 for the end: both the page and render show the end for any later moment.
RgbPicture rendered(const test_shell::TempFolder& folder, const std::string& exe, double at,
                    const std::vector<std::string>& flags) {
  std::ostringstream moment;
  moment << std::setprecision(17) << at;
  std::vector<std::string> args = {"render", exe, "-o", folder / "moment.png", "--at", moment.str()};
  args.insert(args.end(), flags.begin(), flags.end());
  const test_shell::Outcome run = ansintro(args);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  return render_test::read_png(folder / "moment.png");
}

// Where two pictures first differ, and how many pixels do.
testing::AssertionResult same_pixels(const RgbPicture& page, const RgbPicture& png) {
  if (page.width != png.width || page.height != png.height)
    return testing::AssertionFailure() << "page " << page.width << "x" << page.height << ", render " << png.width
                                       << "x" << png.height;
  long differing = 0;
  int first_x = -1, first_y = -1;
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x)
      if (!(page.at(x, y) == png.at(x, y)) && differing++ == 0) {
        first_x = x;
        first_y = y;
      }
  if (differing == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << differing << " pixels differ, the first at " << first_x << "," << first_y;
}

// "seek:13.5,png,seek:0.2,png": each moment shown, then its pixels.
std::string pictures_at(const std::vector<double>& moments) {
  std::string steps;
  for (double t : moments) steps += (steps.empty() ? "seek:" : ",seek:") + std::to_string(t) + ",png";
  return steps;
}

// The number before the first space of a state line ("10.00 paused #t=10").
double time_of(const std::string& state) { return std::stod(state.substr(0, state.find(' '))); }

// The screens a page must fit, and how large its screen must be on each: at least this wide
// or at least this high.
struct Screen {
  const char* name;
  web_test::Window window;
  double min_width, min_height;
};
constexpr Screen kScreens[] = {
    {"desktop", {1280, 900}, 1000, 600},
    {"phone", {390, 844}, 350, 1e9},
    {"landscape", {844, 390}, 400, 200},
};

// The dumped layout fits `screen`: the page as wide as the window (less at most `scroll_bar`),
// no sideways scroll, the screen large enough, it and every control in view.
void expect_fits(const web_test::PageRun& run, const Screen& screen, double scroll_bar) {
  const std::vector<std::string> layout = web_test::dumped(run.dom, "layout");
  ASSERT_EQ(layout.size(), 1u) << run.dom.substr(0, 2000);
  const web_test::Layout l = web_test::layout_of(layout[0]);
  EXPECT_LE(l.width, screen.window.width);
  EXPECT_GE(l.width, screen.window.width - scroll_bar);
  EXPECT_LE(l.scroll_width, l.width) << "no sideways scroll";
  EXPECT_TRUE(l.screen.width() >= screen.min_width || l.screen.height() >= screen.min_height)
      << l.screen.width() << "x" << l.screen.height();
  EXPECT_TRUE(l.screen.inside(l.width, l.height)) << "the whole screen in view";
  for (const web_test::Box& control : l.controls)
    EXPECT_TRUE(control.inside(l.width, l.height)) << control.id << " out of view";
}

class WebPage : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new test_shell::TempFolder;
    const test_shell::Outcome run = ansintro({"render", kExe, "-o", *folder_ / "intro.html"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    test_page_ = new std::string(web_test::test_page(*folder_ / "intro.html"));
  }
  static void TearDownTestSuite() {
    delete test_page_;
    delete folder_;
  }
  static std::string page() { return *folder_ / "intro.html"; }
  static std::string test_page() { return *test_page_; }
  // The page opened with these steps and this address, checked to have run them all.
  static web_test::PageRun open(const std::string& steps, const std::string& hash, bool in_frame = false,
                                web_test::Window window = {}) {
    const std::string url = web_test::file_url(*test_page_, "?do=" + steps + "#" + hash);
    const web_test::PageRun run = in_frame ? web_test::open_in_frame(url, window) : web_test::open_page(url);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.dom.find("data-tested=\"1\""), std::string::npos) << run.dom.substr(0, 2000);
    EXPECT_EQ(web_test::dumped(run.dom, "violations"), std::vector<std::string>{"0 "});
    EXPECT_TRUE(web_test::dumped(run.dom, "error").empty());
    return run;
  }
  static test_shell::TempFolder* folder_;
  static std::string* test_page_;
};
test_shell::TempFolder* WebPage::folder_ = nullptr;
std::string* WebPage::test_page_ = nullptr;

// A page as `render` writes it holds nothing for tests: no entry reads the query, nothing dumps.
TEST_F(WebPage, AWrittenPageHasNoTestEntries) {
  const std::string html = test_shell::read_file(page());
  for (const char* entry : {"location.search", "dump", "bench", "securitypolicyviolation", "data-tested"})
    EXPECT_EQ(html.find(entry), std::string::npos) << entry;
  const web_test::PageRun run = web_test::open_page(web_test::file_url(page(), "?do=png,exe#t=3"));
  EXPECT_NE(run.dom.find("data-ready=\"1\""), std::string::npos);
  EXPECT_EQ(run.dom.find("id=\"dump\""), std::string::npos);
}

// One page, built at the default speed, set by its address to each speed and look; moments
// visited forwards and backwards: with the built-in pictures, mid-fade, the logo half drawn,
// the board standing, the end.
TEST_F(WebPage, ShowsWhatRenderShowsAtEveryMomentAndSpeed) {
  struct Case {
    std::string hash;
    std::vector<std::string> render_flags;
    std::vector<double> moments;
  };
  const Case cases[] = {
      {"", {}, {13.5, 0.2, 1e9, 1.5}},
      {"baud=9600&9px", {"--baud", "9600", "--9px"}, {3.8, 40.6, 0.25, 1e9}},
      {"cps=590", {"--cps", "590"}, {60.0, 5.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("#" + c.hash);
    const web_test::PageRun run = open(pictures_at(c.moments), c.hash);
    const std::vector<RgbPicture> pictures = web_test::dumped_pictures(run.dom);
    ASSERT_EQ(pictures.size(), c.moments.size());
    for (std::size_t i = 0; i < c.moments.size(); ++i)
      EXPECT_TRUE(same_pixels(pictures[i], rendered(*folder_, kExe, c.moments[i], c.render_flags)))
          << "at " << c.moments[i];
  }
}

// A link with a moment opens paused there, on the pixels a seek to it shows.
TEST_F(WebPage, OpeningAtAMomentEqualsSeekingThere) {
  const web_test::PageRun opened = open("png,bytes", "t=1.5&cps=1200");
  const web_test::PageRun sought = open(pictures_at({18, 0.1, 1.5}) + ",bytes", "cps=1200");
  const std::vector<RgbPicture> at_open = web_test::dumped_pictures(opened.dom);
  const std::vector<RgbPicture> after_seeks = web_test::dumped_pictures(sought.dom);
  ASSERT_EQ(at_open.size(), 1u);
  ASSERT_EQ(after_seeks.size(), 3u);
  EXPECT_TRUE(same_pixels(at_open[0], after_seeks[2]));
  EXPECT_FALSE(same_pixels(at_open[0], after_seeks[0]));  // the moments do differ
  EXPECT_EQ(web_test::dumped(opened.dom, "opened"), std::vector<std::string>{"1.50 paused #t=1.5&cps=1200"})
      << opened.dom.substr(opened.dom.find("<pre id=\"dump\">"), 300);
  EXPECT_EQ(web_test::dumped(opened.dom, "bytes"), web_test::dumped(sought.dom, "bytes"));
}

// The keys of the terminal player, a touch, and a changed address do what they do there; the address
// follows what is shown. Each case ends on a moment whose pixels must equal render's.
TEST_F(WebPage, KeysAndTheAddressMoveAsInThePlayer) {
  struct Case {
    std::string steps, hash;
    std::vector<std::string> states;  // after each "state" step
    std::vector<std::string> render_flags;
  };
  const Case cases[] = {
      {"key:ArrowRight,key:ArrowRight,key:ArrowLeft,state", "t=5&baud=2400", {"10.00 paused #t=10&baud=2400"},
       {"--baud", "2400"}},
      {"key:%20,key:%20,state", "t=5&9px", {"5.00 paused #t=5&9px"}, {"--9px"}},
      {"key:Home,key:%20,state", "t=9", {"0.00 paused #t=0"}, {}},
      {"hash:t%3D10,state,key:ArrowRight,state,key:ArrowLeft,key:ArrowLeft,key:ArrowLeft,state", "t=2",
       {"10.00 paused #t=10", "15.00 paused #t=15", "0.00 paused #t=0"}, {}},
      {"key:ArrowRight,hash:t%3D40%26baud%3D9600,state", "t=2", {"40.00 paused #t=40&baud=9600"}, {"--baud", "9600"}},
      // On a touch screen: a tap plays and pauses, a swipe steps.
      {"tap,tap,swipe:120,state,swipe:-80,state", "t=4", {"9.00 paused #t=9", "4.00 paused #t=4"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps + " #" + c.hash);
    const web_test::PageRun run = open(c.steps + ",png", c.hash);
    EXPECT_EQ(web_test::dumped(run.dom, "state"), c.states);
    const std::vector<RgbPicture> pictures = web_test::dumped_pictures(run.dom);
    ASSERT_EQ(pictures.size(), 1u);
    ASSERT_FALSE(c.states.empty());
    EXPECT_TRUE(same_pixels(pictures[0], rendered(*folder_, kExe, time_of(c.states.back()), c.render_flags)));
  }
}

// End goes to the end and stays; space there plays from the start; r restarts; ? shows the keys
// and hides them again.
TEST_F(WebPage, EndAndRestart) {
  const web_test::PageRun run = open("key:End,state,png,key:%20,state,key:End,key:r,state,seek:1e9,state,panel,key:?,panel,key:?,panel", "t=3");
  const std::vector<std::string> states = web_test::dumped(run.dom, "state");
  ASSERT_EQ(states.size(), 4u);
  EXPECT_NE(states[0].find(" paused #t="), std::string::npos) << states[0];
  EXPECT_EQ(time_of(states[0]), time_of(states[3]));
  EXPECT_GT(time_of(states[0]), 15);
  EXPECT_EQ(states[1].substr(states[1].find(' ') + 1), "playing #");
  EXPECT_EQ(states[2].substr(states[2].find(' ') + 1), "playing #");
  EXPECT_LT(time_of(states[2]), 1);
  EXPECT_EQ(web_test::dumped(run.dom, "panel"), (std::vector<std::string>{"hidden", "shown", "hidden"}));
  const std::vector<RgbPicture> pictures = web_test::dumped_pictures(run.dom);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_TRUE(same_pixels(pictures[0], rendered(*folder_, kExe, 1e9, {})));
}

// + and - move along the baud menu from the default (2,950 cps: 29,500 bits a second), and the
// console stays at the byte it had reached.
TEST_F(WebPage, PlusAndMinusKeepTheByteBeingWritten) {
  struct Case {
    std::string key, baud;
  };
  for (const Case& c : {Case{"%2B", "38400"}, Case{"-", "28800"}, Case{"-,key:-", "19200"}}) {
    SCOPED_TRACE(c.key);
    const web_test::PageRun run = open("bytes,key:" + c.key + ",bytes,state,time,png", "t=12");
    const std::vector<std::string> bytes = web_test::dumped(run.dom, "bytes");
    ASSERT_EQ(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], bytes[1]);
    EXPECT_GT(std::stoi(bytes[0]), 1000);
    const std::vector<std::string> state = web_test::dumped(run.dom, "state");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_NE(state[0].find("&baud=" + c.baud), std::string::npos) << state[0];
    const std::vector<RgbPicture> pictures = web_test::dumped_pictures(run.dom);
    ASSERT_EQ(pictures.size(), 1u);
    const std::vector<std::string> time = web_test::dumped(run.dom, "time");
    ASSERT_EQ(time.size(), 1u);
    EXPECT_TRUE(same_pixels(pictures[0], rendered(*folder_, kExe, std::stod(time[0]), {"--baud", c.baud})));
  }
}

// What the address says is read through bounds: a speed is written back exactly as given, and
// what the page cannot show is read as saying nothing.
TEST_F(WebPage, TheAddressIsReadThroughBounds) {
  struct Case {
    std::string hash, opened;
  };
  const Case cases[] = {
      {"t=0&cps=0.0001", "0.00 paused #t=0&cps=0.0001"},
      {"t=0.5&cps=123456.789", "0.50 paused #t=0.5&cps=123456.789"},
      {"t=1e999&baud=4800", "0.00 playing #"},                  // no number, not on the menu
      {"t=-3&cps=-5", "0.00 paused #t=0"},                      // a moment before 0 is the start
      {"t=2&cps=1e-320", "2.00 paused #t=2"},                   // a run that would never end
      {"t=2&baud=9600&" + std::string(300, 'x'), "0.00 playing #"},  // longer than any the page writes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hash.substr(0, 40));
    const web_test::PageRun run = open("state", c.hash);
    const std::vector<std::string> opened = web_test::dumped(run.dom, "opened");
    ASSERT_EQ(opened.size(), 1u);
    if (c.opened.find("playing") != std::string::npos)
      EXPECT_EQ(opened[0].substr(opened[0].find(' ') + 1), c.opened.substr(c.opened.find(' ') + 1));
    else
      EXPECT_EQ(opened[0], c.opened);
  }
}

// The page fits the screens people open links on: the screen large on a desktop, the whole
// width of a phone with every control below it in view, the whole screen in view on a phone
// held sideways; nowhere a sideways scroll. Screenshots are left in the build folder to look at.
TEST_F(WebPage, FitsDesktopPhoneAndLandscape) {
  for (const Screen& c : kScreens) {
    SCOPED_TRACE(c.name);
    const web_test::PageRun run = open("layout", "t=60", true, c.window);
    expect_fits(run, c, 0);
    EXPECT_TRUE(web_test::screenshot_in_frame(web_test::file_url(page(), "#t=60"), c.window,
                                              std::string(ANSINTRO_BINARY_DIR) + "/page-" + c.name + ".png"));
  }
}

// A piece taller than the screen, as an artist's file: colour changes, CR LF line ends, and a
// SAUCE record with its title, author and group and a width of 80.
std::string tall_piece() {
  std::string art = "\x1b[0m";
  for (int row = 1; row <= 40; ++row)
    art += "\x1b[1;" + std::to_string(31 + row % 7) + "mrow " + std::to_string(row) + " \x1b[0;4" +
           std::to_string(row % 8) + "m\xDB\xB2\xB1\xB0 piece\x1b[0m\r\n";
  std::string record(128, ' ');
  record.replace(0, 7, "SAUCE00");
  record.replace(7, 10, "Tall Piece").replace(42, 3, "Ann").replace(62, 9, "Tidewater");
  record.replace(82, 8, "19940611");
  record.replace(90, 4, std::string(4, '\0'));
  record[94] = 1;  // character art
  record[95] = 1;  // ANSi
  record.replace(96, 32, std::string(32, '\0'));
  record[96] = 80;  // width
  return art + "\x1a" + record;
}

// An art file's page plays the piece as it arrives and scrolls, pixel for pixel as render
// shows it, names it by its SAUCE, and shows the whole piece at full height as render's PNG.
TEST(WebArtPage, PlaysThePieceAndShowsItWhole) {
  test_shell::TempFolder folder;
  test_shell::write_file(folder / "tall.ans", tall_piece());
  const test_shell::Outcome built = ansintro({"render", folder / "tall.ans", "-o", folder / "tall.html", "--cps", "900"});
  ASSERT_EQ(built.exit_code, 0) << built.err;
  const std::vector<double> moments = {0.5, 1.4, 1e9};  // a few rows, scrolled, the end
  const web_test::PageRun run = web_test::open_page(
      web_test::file_url(web_test::test_page(folder / "tall.html"), "?do=" + pictures_at(moments) + ",piece#t=0"));
  ASSERT_NE(run.dom.find("data-tested=\"1\""), std::string::npos) << run.dom.substr(0, 2000);
  EXPECT_NE(run.dom.find("art: Tall Piece"), std::string::npos);
  EXPECT_NE(run.dom.find("by Ann / Tidewater"), std::string::npos);
  EXPECT_NE(run.dom.find("save tall.ans"), std::string::npos);
  const std::vector<RgbPicture> pictures = web_test::dumped_pictures(run.dom);
  ASSERT_EQ(pictures.size(), moments.size() + 1);
  for (std::size_t i = 0; i < moments.size(); ++i)
    EXPECT_TRUE(same_pixels(pictures[i], rendered(folder, folder / "tall.ans", moments[i], {"--cps", "900"})))
        << "at " << moments[i];
  const test_shell::Outcome whole = ansintro({"render", folder / "tall.ans", "-o", folder / "whole.png"});
  ASSERT_EQ(whole.exit_code, 0) << whole.err;
  const RgbPicture piece = render_test::read_png(folder / "whole.png");
  EXPECT_EQ(piece.height, 40 * 16);  // every row, down to the last in use
  EXPECT_TRUE(same_pixels(pictures.back(), piece));
}

// The SAUCE's iCE flag and font reach the page through the data it carries: an EGA-named
// piece with bright backgrounds shows what render shows, at the end and whole.
TEST(WebArtPage, DrawsInTheSaucesFontAndIceColours) {
  test_shell::TempFolder folder;
  std::string piece = tall_piece();
  const std::size_t record = piece.size() - 128;
  piece[record + 105] = '\x01';  // the flags: iCE colour
  piece.replace(record + 106, 7, "IBM EGA");
  piece.insert(0, "\x1b[5;41m bright \x1b[0m\r\n");
  test_shell::write_file(folder / "ega.ans", piece);
  const test_shell::Outcome built = ansintro({"render", folder / "ega.ans", "-o", folder / "ega.html", "--cps", "900"});
  ASSERT_EQ(built.exit_code, 0) << built.err;
  const web_test::PageRun run = web_test::open_page(
      web_test::file_url(web_test::test_page(folder / "ega.html"), "?do=" + pictures_at({1e9}) + ",piece#t=0"));
  ASSERT_NE(run.dom.find("data-tested=\"1\""), std::string::npos) << run.dom.substr(0, 2000);
  const std::vector<RgbPicture> pictures = web_test::dumped_pictures(run.dom);
  ASSERT_EQ(pictures.size(), 2u);
  const RgbPicture end = rendered(folder, folder / "ega.ans", 1e9, {"--cps", "900"});
  EXPECT_EQ(end.height, 25 * 14);
  EXPECT_TRUE(same_pixels(pictures[0], end));
  const test_shell::Outcome whole = ansintro({"render", folder / "ega.ans", "-o", folder / "whole.png"});
  ASSERT_EQ(whole.exit_code, 0) << whole.err;
  const RgbPicture all = render_test::read_png(folder / "whole.png");
  EXPECT_EQ(all.height, 41 * 14);
  EXPECT_EQ(all.at(4, 7), (render::Rgb{255, 85, 85}));
  EXPECT_TRUE(same_pixels(pictures.back(), all));
}

#ifdef ANSINTRO_HAS_FIREFOX
// The page in Debian's Firefox ESR: the same pixels as render at each moment and speed, the
// player's keys, nothing refused by the policy, and the same fit on a desktop, a phone and a
// phone held sideways.
TEST_F(WebPage, InFirefoxShowsWhatRenderShowsAndFitsEveryScreen) {
  const std::vector<double> moments = {3.8, 40.6, 0.25};
  const std::string url = web_test::file_url(
      test_page(), "?do=" + pictures_at(moments) + ",key:ArrowRight,state,png,exe#t=2&baud=9600&9px");
  const web_test::PageRun run = web_test::open_in_firefox(url);
  ASSERT_EQ(run.exit_code, 0) << run.net_log << run.dom.substr(0, 2000);
  EXPECT_EQ(web_test::dumped(run.dom, "violations"), std::vector<std::string>{"0 "});
  EXPECT_EQ(web_test::dumped(run.dom, "state"), std::vector<std::string>{"5.25 paused #t=5.25&baud=9600&9px"});
  const std::vector<RgbPicture> pictures = web_test::dumped_pictures(run.dom);
  ASSERT_EQ(pictures.size(), moments.size() + 1);
  std::vector<double> shown = moments;
  shown.push_back(5.25);
  for (std::size_t i = 0; i < shown.size(); ++i)
    EXPECT_TRUE(same_pixels(pictures[i], rendered(*folder_, kExe, shown[i], {"--baud", "9600", "--9px"})))
        << "at " << shown[i];
  const std::vector<std::string> saved = web_test::dumped(run.dom, "exe");
  ASSERT_EQ(saved.size(), 1u);
  const std::string exe = test_shell::read_file(kExe);
  EXPECT_EQ(web_test::from_base64(saved[0].substr(saved[0].find(' ') + 1)), std::vector<std::uint8_t>(exe.begin(), exe.end()));

  for (const Screen& c : kScreens) {
    SCOPED_TRACE(c.name);
    const web_test::PageRun sized = web_test::open_in_firefox(web_test::file_url(test_page(), "?do=layout#t=60"), c.window);
    ASSERT_EQ(sized.exit_code, 0) << sized.net_log;
    expect_fits(sized, c, 20);  // Firefox's scroll bars take room of their own
  }
}
#endif

// An ANSI art file whose SAUCE title is `title` (at most 35 bytes), for the page's credits.
std::string picture_titled(const std::string& title) {
  std::string record(128, '\0');
  record.replace(0, 7, "SAUCE00");
  record.replace(7, 35, std::string(35, ' ')).replace(7, title.size(), title);
  record.replace(42, 40, std::string(40, ' '));  // author and group
  record.replace(82, 8, "19940611");
  record[94] = 1;  // character art
  record[95] = 1;  // ANSi
  return "\x1b[0mX\x1a" + record;
}

// Stream bytes that would be markup, script, a terminal title (OSC), a DCS string, the page
// script's own placeholder and a comment opener, were they ever read as anything but data.
TEST(WebPageSafety, AHostileStreamStaysInertAndThePageAsksNothingOfTheNetwork) {
  test_shell::TempFolder folder;
  const std::string text =
      "\x1b[2J</script><script>document.title='pwned'</script>\r\n"
      "<img src=x onerror=\"document.title='pwned'\"><img src=\"http://127.0.0.1:9/pwned.png\">\r\n"
      "\x1b]0;pwned\x07\x1bP+q544e\x1b\\\x1b[1;31m<!-- @ANSINTRO_RUN@ \"';</pre>\x1b[0m\r\n";
  const std::vector<std::uint8_t> exe = stream::link_executable(std::vector<std::uint8_t>(text.begin(), text.end()));
  test_shell::write_file(folder / "HOSTILE.EXE", exe);
  test_shell::write_file(folder / "logo.ans", picture_titled("<img src=x onerror=alert(1)>"));
  const test_shell::Outcome built = ansintro({"render", folder / "HOSTILE.EXE", "-o", folder / "hostile.html", "--cps",
                                              "5000", "--logo", folder / "logo.ans"});
  ASSERT_EQ(built.exit_code, 0) << built.err;
  const std::string html = test_shell::read_file(folder / "hostile.html");
  EXPECT_EQ(html.find("pwned"), std::string::npos) << "the stream is carried only as compressed data";

  const web_test::PageRun run =
      web_test::open_page(web_test::file_url(web_test::test_page(folder / "hostile.html"), "?do=png,exe#t=1e9"), true);
  ASSERT_NE(run.dom.find("data-ready=\"1\""), std::string::npos) << run.dom.substr(0, 2000);
  EXPECT_EQ(run.dom.find("pwned"), std::string::npos);
  EXPECT_EQ(run.dom.find("<img"), std::string::npos);
  EXPECT_NE(run.dom.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos) << "the credit shows as text";
  EXPECT_EQ(web_test::dumped(run.dom, "violations"), std::vector<std::string>{"0 "});
  const std::vector<RgbPicture> pictures = web_test::dumped_pictures(run.dom);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_TRUE(same_pixels(pictures[0], rendered(folder, folder / "HOSTILE.EXE", 1e9, {"--cps", "5000"})));

  // The save link holds the program the page was made from, under its name.
  const std::vector<std::string> saved = web_test::dumped(run.dom, "exe");
  ASSERT_EQ(saved.size(), 1u);
  ASSERT_EQ(saved[0].rfind("HOSTILE.EXE ", 0), 0u);
  EXPECT_EQ(web_test::from_base64(saved[0].substr(12)), exe);

  // Every request in the network log is the browser's own; the same log shows a page's request
  // when a page makes one, so the check can see what it looks for.
  const std::vector<std::string> initiators = web_test::request_initiators(run.net_log);
  const auto browsers_own = [](const std::string& initiator) { return initiator == "not an origin"; };
  EXPECT_TRUE(std::all_of(initiators.begin(), initiators.end(), browsers_own));
  test_shell::write_file(folder / "probe.html", "<!doctype html><img src=\"http://127.0.0.1:9/probe.png\">");
  const web_test::PageRun probe = web_test::open_page(web_test::file_url(folder / "probe.html", ""), true);
  const std::vector<std::string> probe_initiators = web_test::request_initiators(probe.net_log);
  EXPECT_NE(std::find(probe_initiators.begin(), probe_initiators.end(), "null"), probe_initiators.end());
}

}  // namespace
