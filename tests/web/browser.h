// Opening a page in Debian's headless Chromium and reading back what the page's test entries
// (tests/web/page_test_entries.js, ?do=...) wrote into <pre id="dump">, one line each: the
// canvas's pixels as a PNG data URL, the player's state, the bytes of the save link, the layout.
// A page that `render` writes has no test entries: test_page() makes the copy that has them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/render/decode.h"

namespace web_test {

struct PageRun {
  int exit_code = -1;
  std::string dom;      // the document after the page said it was ready (--dump-dom)
  std::string net_log;  // Chromium's network log (--log-net-log), when asked for
};

// Opens `url` (file://...) and dumps the document: in virtual time once the page is idle (its
// waits then cost nothing), or in real time once it has loaded (for timing it).
enum class Clock { virtual_time, real_time };
struct Window {
  int width = 1280, height = 900;
};
PageRun open_page(const std::string& url, bool with_net_log = false, Clock clock = Clock::virtual_time,
                  Window window = {});

// Opens `url` in a frame of that size on a page of its own, whose dump is the frame's (the
// browser's own window is at least 500 pixels wide, a phone's screen narrower).
PageRun open_in_frame(const std::string& url, Window frame);

// Opens `url` in Debian's headless Firefox ESR in a frame of that size, through its Marionette
// port (tests/web/firefox_page.py), and gives the framing document once the test entries are
// done (its dump is the frame's; net_log holds the driver's complaints, if any).
PageRun open_in_firefox(const std::string& url, Window window = {});

// A screenshot of `url` in a window of that size, written to `png`; true when Chromium wrote it.
bool screenshot(const std::string& url, Window window, const std::string& png);
// The same of `url` in a frame of that size (see open_in_frame).
bool screenshot_in_frame(const std::string& url, Window frame, const std::string& png);

// Writes beside `page` (a page from `render`) the copy with the test entries in its script, the
// policy naming that script's new hash, and returns its path ("x.html" -> "x.test.html").
std::string test_page(const std::string& page);

// file:// address of a local path, with `suffix` ("?dump#t=1") appended.
std::string file_url(const std::string& path, const std::string& suffix);

// The lines of the dump that start with `key` and a space, without them.
std::vector<std::string> dumped(const std::string& dom, const std::string& key);

// Each "png data:image/png;base64,..." line of the dump, decoded.
std::vector<render_test::RgbPicture> dumped_pictures(const std::string& dom);

// Where an element stands, in CSS pixels from the window's top left.
struct Box {
  std::string id;
  double left = 0, top = 0, right = 0, bottom = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  bool inside(double window_width, double window_height) const {
    return left >= 0 && top >= 0 && right <= window_width && bottom <= window_height;
  }
};
// A "layout" line of the dump: the window's size, how wide the page scrolls, the screen and
// every control.
struct Layout {
  double width = 0, height = 0, scroll_width = 0;
  Box screen;
  std::vector<Box> controls;
};
Layout layout_of(const std::string& line);

// Empty when the text is not base64.
std::vector<std::uint8_t> from_base64(const std::string& text);

// The initiators of the requests Chromium's network log shows: "not an origin" for the
// browser's own, the page's origin ("null" for file://) for the page's.
std::vector<std::string> request_initiators(const std::string& net_log);

}  // namespace web_test
