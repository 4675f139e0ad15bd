/*
 * Drives headless Chromium and Firefox from the command line and turns what they print back into
 * values a test can compare. A run starts from a URL, usually file_url() of the copy test_page()
 * made; the open functions launch the browser and return the dumped document. dumped() then picks
 * the lines of one key out of that document, and dumped_pictures(), from_base64() and layout_of()
 * decode what those lines hold. The framed variants write a small outer page first and open that
 * instead, so its folder has to last until the browser has exited.
 */
#include "tests/web/browser.h"

#include <nettle/base64.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "tests/support/shell.h"
#include "web/page_writer.h"

namespace web_test {

namespace {

// Gives only the arguments shared by both Chromium modes; the caller adds its own options and then
// the URL. Just the path of `profile` is kept here, so the folder must outlive the run.
std::vector<std::string> chromium(const test_shell::TempFolder& profile, Window window) {
  // `timeout` ends a hung browser after 120 seconds with exit code 124, which reaches the caller
  // as a failed run.
  return {"timeout", "120", ANSINTRO_CHROMIUM, "--headless", "--disable-gpu", "--no-first-run",
          "--disable-background-networking", "--disable-component-update", "--disable-sync",
          "--hide-scrollbars", "--force-device-scale-factor=1",
          "--window-size=" + std::to_string(window.width) + "," + std::to_string(window.height),
          "--user-data-dir=" + profile.path()};
}

// `text` with its one `from` replaced by `to`; a page without it is not one `render` wrote.
void replace_once(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("the page has no " + from);
  text.replace(at, from.size(), to);
}

// The page that frames `url` at that size and shows what the frame posts as its own dump.
std::string framing_page(const test_shell::TempFolder& folder, const std::string& url, Window frame) {
  const std::string path = folder / "frame.html";
  // The message is set as textContent, so markup in a dump stays text and is serialised with
  // entities, which dumped() turns back. The outer document gets data-tested only when the frame
  // has posted.
  test_shell::write_file(path, "<!doctype html><style>body{margin:0;background:#333}iframe{border:0;display:block}</style>"
                               "<iframe width=\"" + std::to_string(frame.width) + "\" height=\"" +
                               std::to_string(frame.height) + "\" src=\"" + url + "\"></iframe><pre id=\"dump\"></pre>"
                               "<script>addEventListener('message', (e) => { document.getElementById('dump').textContent = "
                               "String(e.data); document.documentElement.dataset.tested = '1'; });</script>");
  return file_url(path, "");
}

// A 390x844 frame gets an 800x844 window, a 1280x900 frame one of its own size.
Window around(Window frame) { return {std::max(frame.width, 800), std::max(frame.height, 600)}; }

}  // namespace

PageRun open_in_firefox(const std::string& url, Window window) {
  // Firefox's window takes some of its size for itself, and is at least about 500 pixels wide:
  // the page gets a frame of exactly the size asked for, in a larger window.
  test_shell::TempFolder folder;
  // A 390x844 frame gives a 1000x1044 window.
  const Window larger{std::max(window.width, 800) + 200, std::max(window.height, 600) + 200};
  const test_shell::Outcome outcome =
      test_shell::run({"timeout", "150", "python3", ANSINTRO_FIREFOX_DRIVER, ANSINTRO_FIREFOX,
                       framing_page(folder, url, window), std::to_string(larger.width), std::to_string(larger.height)});
  return {outcome.exit_code, outcome.out, outcome.err};
}

PageRun open_in_frame(const std::string& url, Window frame) {
  test_shell::TempFolder folder;
  return open_page(framing_page(folder, url, frame), false, Clock::virtual_time, around(frame));
}

bool screenshot_in_frame(const std::string& url, Window frame, const std::string& png) {
  test_shell::TempFolder folder;
  return screenshot(framing_page(folder, url, frame), around(frame), png);
}

PageRun open_page(const std::string& url, bool with_net_log, Clock clock, Window window) {
  test_shell::TempFolder profile;
  std::vector<std::string> argv = chromium(profile, window);
  // The budget is in virtual milliseconds; with the real clock the option is left out.
  if (clock == Clock::virtual_time) argv.push_back("--virtual-time-budget=30000");
  if (geteuid() == 0) argv.push_back("--no-sandbox");  // Chromium refuses to run as root otherwise
  const std::string net_log = profile / "net.json";
  if (with_net_log) argv.push_back("--log-net-log=" + net_log);
  argv.push_back("--dump-dom");
  argv.push_back(url);
  const test_shell::Outcome outcome = test_shell::run(argv);
  PageRun run{outcome.exit_code, outcome.out, {}};
  // The log lies inside the profile folder, so it is read while `profile` is still in scope.
  if (with_net_log) run.net_log = test_shell::read_file(net_log);
  return run;
}

bool screenshot(const std::string& url, Window window, const std::string& png) {
  test_shell::TempFolder profile;
  std::vector<std::string> argv = chromium(profile, window);
  if (geteuid() == 0) argv.push_back("--no-sandbox");
  argv.push_back("--virtual-time-budget=2000");
  argv.push_back("--screenshot=" + png);
  argv.push_back(url);
  // An older picture at this path would make the exists() check below pass although this run wrote
  // nothing.
  std::filesystem::remove(png);
  return test_shell::run(argv).exit_code == 0 && std::filesystem::exists(png);
}

std::string test_page(const std::string& page) {
  std::string html = test_shell::read_file(page);
  const std::string entries = test_shell::read_file(ANSINTRO_PAGE_TEST_ENTRIES);
  // When there is no "<script>", find() gives npos, and npos + 8 wraps round to 7; that is why
  // `open < 8` below means it was not found.
  const std::size_t open = html.find("<script>") + 8, close = html.find("</script>");
  if (open < 8 || close == std::string::npos) throw std::runtime_error(page + " has no script element");
  const std::string script = html.substr(open, close - open);
  html.replace(open, close - open, entries + "\n" + script);
  // The browser hashes the exact text between the tags, so the new hash must cover the same
  // entries, newline and script as were put in above, or the policy would refuse the script. The
  // old script was copied before the replacement because its hash is the text to look for.
  replace_once(html, "script-src " + web::csp_hash(script), "script-src " + web::csp_hash(entries + "\n" + script));
  const std::string path = std::filesystem::path(page).replace_extension(".test.html").string();
  test_shell::write_file(path, html);
  return path;
}

std::string file_url(const std::string& path, const std::string& suffix) {
  return "file://" + std::filesystem::absolute(path).string() + suffix;
}

std::vector<std::string> dumped(const std::string& dom, const std::string& key) {
  std::vector<std::string> lines;
  const std::size_t start = dom.find("<pre id=\"dump\">");
  const std::size_t end = dom.find("</pre>", start);
  if (start == std::string::npos || end == std::string::npos) return lines;
  // 15 is the length of the opening tag searched for above.
  std::size_t at = start + 15;
  while (at < end) {
    std::size_t next = dom.find('\n', at);
    // The last line may have no newline before "</pre>", so it ends at the tag.
    if (next == std::string::npos || next > end) next = end;
    std::string line = dom.substr(at, next - at);
    // --dump-dom writes the text as HTML: &amp; for &, &lt; for <, &gt; for >.
    for (const auto& [entity, text] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
      for (std::size_t found = line.find(entity); found != std::string::npos; found = line.find(entity, found + 1))
        line.replace(found, std::string_view(entity).size(), text);
    if (line.rfind(key + " ", 0) == 0) lines.push_back(line.substr(key.size() + 1));
    at = next + 1;
  }
  return lines;
}

std::vector<std::uint8_t> from_base64(const std::string& text) {
  // The macro gives an upper bound; `size` goes in as the room available and comes out as the
  // bytes written, to which the vector is then cut.
  std::vector<std::uint8_t> bytes(BASE64_DECODE_LENGTH(text.size()));
  base64_decode_ctx context;
  base64_decode_init(&context);
  std::size_t size = bytes.size();
  // The final call fails when the text stops inside a group of four, so a cut-off text also gives
  // an empty result.
  if (!base64_decode_update(&context, &size, bytes.data(), text.size(), text.data()) || !base64_decode_final(&context))
    return {};
  bytes.resize(size);
  return bytes;
}

std::vector<render_test::RgbPicture> dumped_pictures(const std::string& dom) {
  std::vector<render_test::RgbPicture> pictures;
  constexpr std::string_view kPrefix = "data:image/png;base64,";
  for (const std::string& line : dumped(dom, "png")) {
    // A line without the prefix is skipped, so callers compare the number of pictures with the
    // number they asked for.
    if (line.rfind(kPrefix, 0) != 0) continue;
    const std::string path = render_test::temp_path(".page.png");
    test_shell::write_file(path, from_base64(line.substr(kPrefix.size())));
    pictures.push_back(render_test::read_png(path));
    std::filesystem::remove(path);
  }
  return pictures;
}

namespace {

// The number after "key": at or after `from` in `json`, or -1.
double number_at(const std::string& json, const std::string& key, std::size_t from = 0) {
  const std::size_t at = json.find("\"" + key + "\":", from);
  // The 3 stands for the two quotes and the colon. The quotes in the search also keep "width" from
  // matching inside "scrollWidth".
  return at == std::string::npos ? -1 : std::stod(json.substr(at + key.size() + 3));
}

}  // namespace

Layout layout_of(const std::string& line) {
  Layout layout;
  layout.width = number_at(line, "width");
  layout.height = number_at(line, "height");
  layout.scroll_width = number_at(line, "scrollWidth");
  // Each box is {"id":"...","left":L,"top":T,"right":R,"bottom":B}, the screen's first.
  constexpr std::string_view kId = "{\"id\":\"";
  // Each search for a side starts at its own box and takes the first match after it, so every box
  // must carry all four sides.
  for (std::size_t at = line.find(kId); at != std::string::npos; at = line.find(kId, at + 1)) {
    const std::size_t name = at + kId.size();
    Box b{line.substr(name, line.find('"', name) - name), number_at(line, "left", at), number_at(line, "top", at),
          number_at(line, "right", at), number_at(line, "bottom", at)};
    // Only the first box named "screen" is taken as the screen; without one, layout.screen keeps
    // its empty id and zero sides.
    if (b.id == "screen" && layout.screen.id.empty()) layout.screen = b;
    else layout.controls.push_back(b);
  }
  return layout;
}

std::vector<std::string> request_initiators(const std::string& net_log) {
  std::vector<std::string> initiators;
  constexpr std::string_view kKey = "\"initiator\":\"";
  // `at` has already moved past the key when the next search starts, so the loop advances;
  // initiators come in log order with repeats kept.
  for (std::size_t at = net_log.find(kKey); at != std::string::npos; at = net_log.find(kKey, at)) {
    at += kKey.size();
    initiators.push_back(net_log.substr(at, net_log.find('"', at) - at));
  }
  return initiators;
}

}  // namespace web_test
