#include "tests/web/browser.h"

#include <unistd.h>

#include <filesystem>

#include "tests/support/shell.h"
#include "web/base64.h"

namespace web_test {

PageRun open_page(const std::string& url, bool with_net_log, Clock clock) {
  test_shell::TempFolder profile;
  std::vector<std::string> argv = {"timeout", "120", ANSINTRO_CHROMIUM, "--headless", "--disable-gpu",
                                   "--no-first-run", "--disable-background-networking",
                                   "--disable-component-update", "--disable-sync",
                                   "--user-data-dir=" + profile.path()};
  if (clock == Clock::virtual_time) argv.push_back("--virtual-time-budget=30000");
  if (geteuid() == 0) argv.push_back("--no-sandbox");  // Chromium refuses to run as root otherwise
  const std::string net_log = profile / "net.json";
  if (with_net_log) argv.push_back("--log-net-log=" + net_log);
  argv.push_back("--dump-dom");
  argv.push_back(url);
  const test_shell::Outcome outcome = test_shell::run(argv);
  PageRun run{outcome.exit_code, outcome.out, {}};
  if (with_net_log) run.net_log = test_shell::read_file(net_log);
  return run;
}

std::string file_url(const std::string& path, const std::string& suffix) {
  return "file://" + std::filesystem::absolute(path).string() + suffix;
}

std::vector<std::string> dumped(const std::string& dom, const std::string& key) {
  std::vector<std::string> lines;
  const std::size_t start = dom.find("<pre id=\"dump\">");
  const std::size_t end = dom.find("</pre>", start);
  if (start == std::string::npos || end == std::string::npos) return lines;
  std::size_t at = start + 15;
  while (at < end) {
    std::size_t next = dom.find('\n', at);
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
  return web::from_base64(text).value_or(std::vector<std::uint8_t>{});
}

std::vector<render_test::RgbPicture> dumped_pictures(const std::string& dom) {
  std::vector<render_test::RgbPicture> pictures;
  constexpr std::string_view kPrefix = "data:image/png;base64,";
  for (const std::string& line : dumped(dom, "png")) {
    if (line.rfind(kPrefix, 0) != 0) continue;
    const std::string path = render_test::temp_path(".page.png");
    render_test::write_bytes(path, from_base64(line.substr(kPrefix.size())));
    pictures.push_back(render_test::read_png(path));
    std::filesystem::remove(path);
  }
  return pictures;
}

std::vector<std::string> request_initiators(const std::string& net_log) {
  std::vector<std::string> initiators;
  constexpr std::string_view kKey = "\"initiator\":\"";
  for (std::size_t at = net_log.find(kKey); at != std::string::npos; at = net_log.find(kKey, at)) {
    at += kKey.size();
    initiators.push_back(net_log.substr(at, net_log.find('"', at) - at));
  }
  return initiators;
}

}  // namespace web_test
