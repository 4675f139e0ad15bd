// What the player makes of the keys, the speed menu and the environment it is started in.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "player/keys.h"
#include "player/play.h"
#include "player/terminal.h"

namespace {

using player::Key;

// One KeyReader takes the reads in turn, so a sequence cut between two strings must be finished
// from the state it kept. The keys of all reads gather in one list.
std::vector<Key> keys_of(const std::vector<std::string>& reads) {
  player::KeyReader reader;
  std::vector<Key> keys;
  for (const std::string& bytes : reads) player::read_keys(reader, bytes, keys);
  return keys;
}

TEST(PlayerKeys, ReadsKeysAndTheirSequencesWhereverAReadEnds) {
  struct Case {
    std::vector<std::string> reads;
    std::vector<Key> keys;
  };
  // In the row with Escape, [ and C as three reads, one forward is expected, so the reader may
  // report nothing until C arrives. Escape followed by q must still give up the q as a key.
  const Case cases[] = {
      {{"q"}, {Key::quit}},
      {{" ?+-"}, {Key::pause, Key::help, Key::faster, Key::slower}},
      {{"\r", "\n"}, {Key::end, Key::end}},
      {{"\x1b[C\x1b[D"}, {Key::forward, Key::back}},
      {{"\x1bOC\x1bOD\x1bOF"}, {Key::forward, Key::back, Key::end}},  // application cursor mode
      {{"\x1b[F", "\x1b[4~", "\x1b[8~"}, {Key::end, Key::end, Key::end}},
      {{"\x1b[1;5C"}, {Key::forward}},  // with Ctrl held
      {{"\x1b", "[", "C"}, {Key::forward}},
      {{"\x1b[2~\x1b[A"}, {Key::other, Key::other}},  // Insert and up: no key of ours
      {{"\x1bq"}, {Key::other, Key::quit}},           // Escape, then q
      {{"\x1b\x1b[D"}, {Key::other, Key::back}},
      {{"x"}, {Key::other}},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The bar marks the end of each read, which tells a split sequence from a whole one in a
    // failure message.
    for (const auto& r : c.reads) shown += r + "|";
    EXPECT_EQ(keys_of(c.reads), c.keys) << shown;
  }
}

TEST(PlayerKeys, AnEndlessSequenceDoesNotSwallowTheKeysAfterIt) {
  // A q can legally end a CSI sequence, so a reader that collected parameters without limit would
  // take it as the final byte and lose the quit. Just the last key is compared, which leaves open
  // what the long run itself yields.
  EXPECT_EQ(keys_of({"\x1b[" + std::string(100, '1') + "q"}).back(), Key::quit);
}

TEST(PlayerSpeedMenu, StepsToTheNextSpeedEitherWay) {
  constexpr std::array<int, 4> menu = {300, 2400, 9600, 38400};
  struct Case {
    double bytes_per_second;
    int step;
    std::optional<int> baud;
  };
  // At 10 bits a byte, 240 bytes per second is 2400 baud, so one step lands on 9600 or 300. 2950
  // is 29500 baud, between 9600 and 38400, and moves to whichever neighbour lies in that
  // direction.
  const Case cases[] = {
      {240, 1, 9600},            // on the menu
      {240, -1, 300},
      {2950, 1, 38400},          // between two
      {2950, -1, 9600},
      {3840, 1, std::nullopt},   // the top
      {30, -1, std::nullopt},    // the bottom
      {10, 1, 300},              // below the menu
  };
  for (const Case& c : cases) {
    EXPECT_EQ(player::next_baud(menu, 10, c.bytes_per_second, c.step), c.baud) << c.bytes_per_second << " " << c.step;
  }
}

TEST(PlayerEnvironment, NamesWhatToSet) {
  struct Case {
    const char *term, *lc_all, *lc_ctype, *lang;
    bool utf8_anyway;
    std::string says;  // empty: accepted
  };
  // The first non-empty value of LC_ALL, LC_CTYPE and LANG decides, so an empty LC_ALL counts as
  // unset. The utf8_anyway flag waives the locale check but not the one on TERM.
  const Case cases[] = {
      {"xterm-256color", nullptr, nullptr, "en_GB.UTF-8", false, ""},
      {"screen", "", "", "C.utf8", false, ""},
      {"xterm", nullptr, "de_DE.UTF-8", "C", false, ""},
      {"dumb", nullptr, nullptr, "C.UTF-8", false, "TERM=dumb"},
      {nullptr, nullptr, nullptr, "C.UTF-8", false, "TERM is not set"},
      {"xterm", nullptr, nullptr, "C", false, "LANG=C is not UTF-8"},
      {"xterm", "POSIX", nullptr, "C.UTF-8", false, "LC_ALL=POSIX is not UTF-8"},  // LC_ALL rules
      {"xterm", nullptr, nullptr, nullptr, false, "no locale is set"},
      {"xterm", nullptr, nullptr, "C", true, ""},
      {"dumb", nullptr, nullptr, "C", true, "TERM=dumb"},
  };
  for (const Case& c : cases) {
    const std::string problem = player::environment_problem(c.term, c.lc_all, c.lc_ctype, c.lang, c.utf8_anyway);
    if (c.says.empty()) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
      // Searching backwards from position 0 tests for a prefix. A complaint about TERM must say to
      // set TERM, and a locale complaint must offer LANG=C.UTF-8.
      EXPECT_NE(problem.find(c.says.rfind("TERM", 0) == 0 ? "set TERM" : "LANG=C.UTF-8"), std::string::npos) << problem;
    }
  }
}

}  // namespace
