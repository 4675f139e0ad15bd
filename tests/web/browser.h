// Opening a page in Debian's headless Chromium and reading back what the page's test entries
// wrote: ?dump puts the canvas's pixels (as a PNG data URL), the bytes of the save link and the
// byte count into <pre id="dump">, one line each; ?seek=a,b,c dumps after each of those moments.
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
PageRun open_page(const std::string& url, bool with_net_log = false, Clock clock = Clock::virtual_time);

// file:// address of a local path, with `suffix` ("?dump#t=1") appended.
std::string file_url(const std::string& path, const std::string& suffix);

// The lines of the dump that start with `key` and a space, without them.
std::vector<std::string> dumped(const std::string& dom, const std::string& key);

// Each "png data:image/png;base64,..." line of the dump, decoded.
std::vector<render_test::RgbPicture> dumped_pictures(const std::string& dom);

// Empty when the text is not base64.
std::vector<std::uint8_t> from_base64(const std::string& text);

// The initiators of the requests Chromium's network log shows: "not an origin" for the
// browser's own, the page's origin ("null" for file://) for the page's.
std::vector<std::string> request_initiators(const std::string& net_log);

}  // namespace web_test
