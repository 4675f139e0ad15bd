// The web page in a real browser (Debian's headless Chromium): at any moment and speed its canvas
// equals `ansintro render --at` pixel for pixel, seeking lands where opening lands, hostile bytes
// stay inert and ask for nothing from the network, and the save link holds the program itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stream/executable.h"
#include "tests/render/decode.h"
#include "tests/support/shell.h"
#include "tests/web/browser.h"

namespace {

using render_test::RgbPicture;

const std::string kAnsintro = std::string(ANSINTRO_BINARY_DIR) + "/ansintro";
const std::string kExe = std::string(ANSINTRO_BINARY_DIR) + "/INTRO.EXE";

test_shell::Outcome ansintro(std::vector<std::string> args) {
  args.insert(args.begin(), kAnsintro);
  return test_shell::run(args);
}

// "at" is 1e9 for the end: both the page and render show the end for any later moment.
RgbPicture rendered(const test_shell::TempFolder& folder, const std::string& exe, double at,
                    const std::vector<std::string>& flags) {
  std::vector<std::string> args = {"render", exe, "-o", folder / "moment.png", "--at", std::to_string(at)};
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

std::string joined(const std::vector<double>& moments) {
  std::string text;
  for (double t : moments) text += (text.empty() ? "" : ",") + std::to_string(t);
  return text;
}

class WebPage : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new test_shell::TempFolder;
    const test_shell::Outcome run = ansintro({"render", kExe, "-o", *folder_ / "intro.html"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
  }
  static void TearDownTestSuite() { delete folder_; }
  static std::string page() { return *folder_ / "intro.html"; }
  static test_shell::TempFolder* folder_;
};
test_shell::TempFolder* WebPage::folder_ = nullptr;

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
    const web_test::PageRun run =
        web_test::open_page(web_test::file_url(page(), "?dump&seek=" + joined(c.moments) + "#" + c.hash));
    ASSERT_EQ(run.exit_code, 0);
    ASSERT_NE(run.dom.find("data-ready=\"1\""), std::string::npos) << run.dom.substr(0, 2000);
    const std::vector<RgbPicture> pictures = web_test::dumped_pictures(run.dom);
    ASSERT_EQ(pictures.size(), c.moments.size());
    for (std::size_t i = 0; i < c.moments.size(); ++i)
      EXPECT_TRUE(same_pixels(pictures[i], rendered(*folder_, kExe, c.moments[i], c.render_flags)))
          << "at " << c.moments[i];
  }
}

// A link with a moment opens paused there, on the pixels a seek to it shows.
TEST_F(WebPage, OpeningAtAMomentEqualsSeekingThere) {
  const web_test::PageRun opened = web_test::open_page(web_test::file_url(page(), "?dump#t=1.5&cps=1200"));
  const web_test::PageRun sought =
      web_test::open_page(web_test::file_url(page(), "?dump&seek=18,0.1,1.5#cps=1200"));
  const std::vector<RgbPicture> at_open = web_test::dumped_pictures(opened.dom);
  const std::vector<RgbPicture> after_seeks = web_test::dumped_pictures(sought.dom);
  ASSERT_EQ(at_open.size(), 1u);
  ASSERT_EQ(after_seeks.size(), 3u);
  EXPECT_TRUE(same_pixels(at_open[0], after_seeks[2]));
  EXPECT_FALSE(same_pixels(at_open[0], after_seeks[0]));  // the moments do differ
  EXPECT_NE(opened.dom.find(">play</button>"), std::string::npos) << "a link opens paused";
  EXPECT_EQ(web_test::dumped(opened.dom, "bytes"), web_test::dumped(sought.dom, "bytes"));
}

// The keys shown on the page do what they say; the address follows what is shown.
TEST_F(WebPage, KeysPlayPauseStepAndRestart) {
  struct Case {
    std::string keys, hash;
    std::string state;  // paused: the time and the address that says it; playing: the address
    std::vector<std::string> render_flags;
    double shows;       // paused: the moment the canvas shows
  };
  const Case cases[] = {
      {"ArrowRight,ArrowRight,ArrowLeft", "t=5&baud=2400", "6.00 paused #t=6&baud=2400", {"--baud", "2400"}, 6},
      {"%20,%20", "t=5&9px", "5.00 paused #t=5&9px", {"--9px"}, 5},
      {"Home,%20", "t=9", "0.00 paused #t=0", {}, 0},
      {"%20", "t=5", "playing #", {}, 0},
      {"r", "t=9&cps=1000", "playing #cps=1000", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys + " #" + c.hash);
    const web_test::PageRun run = web_test::open_page(web_test::file_url(page(), "?keys=" + c.keys + "&dump#" + c.hash));
    const std::vector<std::string> state = web_test::dumped(run.dom, "state");
    ASSERT_EQ(state.size(), 1u);
    if (c.state.rfind("playing", 0) == 0) {  // the clock runs on: only where it runs from is known
      EXPECT_EQ(state[0].substr(state[0].find(' ') + 1), c.state) << state[0];
      continue;
    }
    EXPECT_EQ(state[0], c.state);
    const std::vector<RgbPicture> pictures = web_test::dumped_pictures(run.dom);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(same_pixels(pictures[0], rendered(*folder_, kExe, c.shows, c.render_flags)));
  }
}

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
  render_test::write_bytes(folder / "HOSTILE.EXE", exe);
  test_shell::write_file(folder / "logo.ans", picture_titled("<img src=x onerror=alert(1)>"));
  const test_shell::Outcome built = ansintro({"render", folder / "HOSTILE.EXE", "-o", folder / "hostile.html", "--cps",
                                              "5000", "--logo", folder / "logo.ans"});
  ASSERT_EQ(built.exit_code, 0) << built.err;
  const std::string html = test_shell::read_file(folder / "hostile.html");
  EXPECT_EQ(html.find("pwned"), std::string::npos) << "the stream is carried only as compressed data";

  const web_test::PageRun run = web_test::open_page(web_test::file_url(folder / "hostile.html", "?dump#t=1e9"), true);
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
