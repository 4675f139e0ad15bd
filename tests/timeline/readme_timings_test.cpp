// The timings README.md gives for the built-in intro, checked against the intro itself: its
// stream formed from the built-in pictures, its run recorded in the harness. A change of the
// pictures, the scenes, the encoder or the clock that moves a figure fails here until the
// README says the new one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "art/load.h"
#include "stream/builtin_pictures.h"
#include "stream/executable.h"
#include "stream/scenes.h"
#include "timeline/record.h"

namespace {

std::string readme() {
  std::ifstream in(std::string(ANSINTRO_SOURCE_DIR) + "/README.md", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The README wraps its lines; a figure is looked for in its words, whatever the line breaks.
std::string words_of(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool space = c == ' ' || c == '\n';
    if (!(space && !out.empty() && out.back() == ' ')) out += space ? ' ' : c;
  }
  return out;
}

// The figures of a sentence in `text`: `pattern` with # where each number stands, as in
// "lasts about # seconds". Nullopt when the text does not hold the sentence.
std::optional<std::vector<std::string>> figures_in(const std::string& text, const std::string& pattern) {
  std::vector<std::string> pieces{""};
  for (const char c : pattern) {
    if (c == '#')
      pieces.emplace_back();
    else
      pieces.back() += c;
  }
  for (std::size_t start = text.find(pieces.front()); start != std::string::npos; start = text.find(pieces.front(), start + 1)) {
    std::vector<std::string> figures;
    std::size_t at = start + pieces.front().size();
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      const std::size_t end = text.find_first_not_of("0123456789.", at);
      if (end == at || end == std::string::npos || text.compare(end, pieces[i].size(), pieces[i]) != 0) break;
      figures.push_back(text.substr(at, end - at));
      at = end + pieces[i].size();
    }
    if (figures.size() == pieces.size() - 1) return figures;
  }
  return std::nullopt;
}

struct Intro {
  stream::FormedStream formed;
  std::vector<std::uint8_t> exe;
};

const Intro& intro() {
  static const Intro built = [] {
    const art::Picture logo = art::load_picture(stream::builtin_logo(), "logo.ans");
    const art::Picture board = art::load_picture(stream::builtin_board(), "board.ans");
    Intro i;
    i.formed = stream::encode_phases(stream::scene_phases(logo, board, stream::kDefaultSeed));
    i.exe = stream::link_executable({reinterpret_cast<const std::uint8_t*>(i.formed.bytes.data()), i.formed.bytes.size()});
    return i;
  }();
  return built;
}

double run_seconds(double bytes_per_second) {
  timeline::ClockOptions clock;
  clock.bytes_per_second = bytes_per_second;
  return timeline::record(intro().exe, "INTRO.EXE", clock).duration();
}

double phase_seconds(const std::string& name) {
  const auto& ends = intro().formed.phase_ends;
  const std::vector<std::string> names = {"opening", "scene 1 draw", "scene 1 erase", "scene 2 draw",
                                          "hold", "scene 2 erase", "closing", "end"};
  const auto at = static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
  const std::size_t from = at == 0 ? 0 : ends.at(at - 1);
  return static_cast<double>(ends.at(at) - from) / timeline::kDefaultBytesPerSecond;
}

// A figure said "about" is right when it is within half a unit of its last digit, or 2%, of
// what the intro takes: close enough that a reader is not misled, loose enough that a byte
// more or less in the stream does not fail the test.
void expect_about(const std::string& stated, double measured, const std::string& what) {
  const double value = std::stod(stated);
  const std::size_t point = stated.find('.');
  const double unit = point == std::string::npos ? 1.0 : std::pow(10.0, -static_cast<double>(stated.size() - point - 1));
  EXPECT_LE(std::abs(value - measured), std::max(unit / 2, 0.02 * measured))
      << what << ": README says about " << stated << " s, the intro takes " << measured << " s";
}

TEST(ReadmeTimings, AreTheBuiltInIntrosOwn) {
  const std::string text = words_of(readme());
  const auto run = figures_in(
      text,
      "the whole run lasts about # seconds (logo drawn in about # s and erased in # s, board drawn in about # s); "
      "`--cps 590` gives the original PC's feel (about # s), `--baud 9600` a modem's (about # s)");
  ASSERT_TRUE(run) << "README.md no longer states the run's timings in the sentence this test reads";
  const std::vector<std::string>& m = *run;
  expect_about(m[0], run_seconds(timeline::kDefaultBytesPerSecond), "the whole run");
  expect_about(m[1], phase_seconds("scene 1 draw"), "the logo's draw");
  expect_about(m[2], phase_seconds("scene 1 erase"), "the logo's erase");
  expect_about(m[3], phase_seconds("scene 2 draw"), "the board's draw");
  expect_about(m[4], run_seconds(590), "--cps 590");
  expect_about(m[5], run_seconds(9600 / 10.0), "--baud 9600");

  const auto fade = figures_in(text, "per port access), about # s by default");
  ASSERT_TRUE(fade) << "README.md no longer states the fade's length";
  timeline::ClockOptions clock;
  expect_about(fade->front(), timeline::record(intro().exe, "INTRO.EXE", clock).stream_start, "the fade");
}

}  // namespace
