// An artist's own closing credit and hold: the words in the built-in frame and colour pattern,
// a one-row art file in its own colours, a longer hold; and nothing else of the stream changes.
#include "stream/credit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "io/error.h"
#include "stream/scenes.h"

namespace {

// A logo and a board of a few cells each.
art::Picture logo() {
  art::Picture p;
  p.name = "logo.ans";
  p.cells = {{13, 40, 0xB0, 0x78}, {13, 41, 0xDC, 0x07}, {14, 41, 0xDB, 0x1C}};
  return p;
}

art::Picture board() {
  art::Picture p;
  p.name = "board.ans";
  p.cells = {{4, 1, 'B', 0x3F}, {20, 80, 0xC4, 0x08}};
  return p;
}

std::string text_of(const stream::Credit& c) {
  std::string text;
  for (const stream::CreditCell& cell : c.cells) text += static_cast<char>(cell.glyph);
  return text;
}

std::string colours_of(const stream::Credit& c) {
  std::string colours;
  for (const stream::CreditCell& cell : c.cells) colours += "0123456789ABCDEF"[cell.attr & 0x0F];
  return colours;
}

// The end screen of a formed stream, as a strict console shows it.
console::Console end_of(const std::vector<stream::Phase>& phases) {
  const std::string bytes = stream::encode_phases(phases).bytes;
  console::Console c;
  console::feed(c, bytes);
  return c;
}

TEST(Credit, WordsTakeTheBuiltInFrameAndColourPatternCentred) {
  const stream::Credit builtin = stream::builtin_credit();
  EXPECT_EQ(builtin.start_col, 19);
  EXPECT_EQ(colours_of(builtin), "888888888833BBB333883383B3888888888");

  const stream::Credit zedd = stream::framed_credit("Drawn by Zedd [ABC]");
  EXPECT_EQ(text_of(zedd), "\xFA \xFA\xFA \xC4\xC4 Drawn by Zedd [ABC] \xC4\xC4 \xFA\xFA \xFA");
  EXPECT_EQ(colours_of(zedd), colours_of(builtin));  // as many words: the same colours
  EXPECT_EQ(zedd.start_col, 23);                      // 35 columns centred in 80
  // Longer words take the words' pattern again from its start; UTF-8 reads as the CP437 glyph.
  const stream::Credit longer = stream::framed_credit("Caf\xC3\xA9 ABCDEFGHIJKLMNOPQRSTU");
  EXPECT_EQ(longer.cells[8 + 3].glyph, 0x82);  // é
  EXPECT_EQ(colours_of(longer).substr(8, 24), "8833BBB333883383B388833B");
  const stream::Credit widest = stream::framed_credit(std::string(stream::max_credit_words(), 'x'));
  EXPECT_EQ(widest.start_col, 1);
  EXPECT_EQ(widest.start_col + static_cast<int>(widest.cells.size()) - 1, stream::kCreditLastColumn);
}

TEST(Credit, RefusesWhatCannotBeAndSaysWhatFits) {
  struct Case {
    std::string words;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"costs $5", "--credit: a $ would end the DOS string, so the stream would stop there; write it another way "
                   "(S, or the word)"},
      {std::string(64, 'x'), "--credit: the words are 64 characters long; 63 fit between the frame on one row; "
                             "shorten them"},
      {"", "--credit: the words are empty; give the words to show, such as \"Drawn by Zedd\""},
      {"smile \xE2\x98\xBA", "--credit: \"\xE2\x98\xBA\" is CP437 byte 01h, a control byte that a console acts on "
                             "instead of showing; use another character"},
      {"snow \xE2\x9D\x84", "--credit: \"\xE2\x9D\x84\" has no glyph in CP437, the DOS character set; use letters, "
                            "digits, punctuation or CP437's own accented letters and lines"},
      {"tab\there", "--credit: \"\t\" has no glyph in CP437, the DOS character set; use letters, digits, "
                    "punctuation or CP437's own accented letters and lines"},
      {"bad \xE9", "--credit: the words are not UTF-8 text; type them as plain text"},
  };
  for (const Case& c : cases) {
    try {
      stream::framed_credit(c.words);
      ADD_FAILURE() << "accepted: " << c.words;
    } catch (const io::Error& e) {
      EXPECT_EQ(std::string(e.what()), c.said);
      EXPECT_EQ(e.exit_code(), io::kExitRuleBroken);
    }
  }
}

TEST(Credit, OneRowArtKeepsItsColoursAndItsGaps) {
  art::Picture art;
  art.name = "credit.ans";
  art.cells = {{7, 10, 'Z', 0x0E}, {7, 11, 'e', 0x06}, {7, 13, 'd', 0x4F}};
  const stream::Credit credit = stream::art_credit(art);
  EXPECT_EQ(text_of(credit), "Ze d");
  ASSERT_EQ(credit.cells.size(), 4u);
  EXPECT_EQ(credit.cells[2].attr, 0x06);  // the gap: a space on black
  EXPECT_EQ(credit.cells[3].attr, 0x4F);
  EXPECT_EQ(credit.start_col, 39);

  art.cells.push_back({8, 1, 'x', 0x07});
  EXPECT_THROW(stream::art_credit(art), io::Error);
  art.cells = {{1, 1, '$', 0x07}};
  try {
    stream::art_credit(art);
    ADD_FAILURE() << "accepted";
  } catch (const io::Error& e) {
    EXPECT_EQ(std::string(e.what()).substr(0, 39), "credit.ans: row 1, column 1: a $ (24h) ");
  }
}

// The credit changes only the closing phase, and a longer hold only the hold and what the
// encoder then writes after it; the end screen shows the words, the cursor below them.
TEST(Credit, OptionsChangeOnlyTheirOwnPhases) {
  const std::vector<stream::Phase> plain = stream::scene_phases(logo(), board(), 7);
  const stream::FormedStream plain_bytes = stream::encode_phases(plain);
  EXPECT_EQ(stream::encode_phases(stream::scene_phases(logo(), board(), 7, stream::SceneOptions{})).bytes,
            plain_bytes.bytes);

  stream::SceneOptions own;
  own.credit = stream::framed_credit("Drawn by Zedd [ABC]");
  const std::vector<stream::Phase> credited = stream::scene_phases(logo(), board(), 7, own);
  const stream::FormedStream credited_bytes = stream::encode_phases(credited);
  EXPECT_EQ(credited_bytes.bytes.substr(0, plain_bytes.phase_ends[5]), plain_bytes.bytes.substr(0, plain_bytes.phase_ends[5]));
  const console::Console end = end_of(credited);
  std::string row2;
  for (int col = 23; col <= 57; ++col) row2 += static_cast<char>(console::cell_at(end, {2, col}).glyph);
  EXPECT_EQ(row2, text_of(*own.credit));
  EXPECT_EQ(end.cursor, (console::Position{3, 1}));
  EXPECT_EQ(end.violation_count, 0u);

  stream::SceneOptions longer;
  longer.hold_passes = 14;
  const std::vector<stream::Phase> held = stream::scene_phases(logo(), board(), 7, longer);
  ASSERT_EQ(held[4].ops.size(), 2 * 506u + 2 * 80 + 3 + 2);  // the six passes twice, then two more
  EXPECT_EQ(held[4].ops[12 * 80 + 52].glyph, 0xDA);          // the 13th pass starts the table again
  const stream::FormedStream held_bytes = stream::encode_phases(held);
  EXPECT_EQ(held_bytes.bytes.substr(0, plain_bytes.phase_ends[3]), plain_bytes.bytes.substr(0, plain_bytes.phase_ends[3]));
  const console::Console held_end = end_of(held);
  EXPECT_EQ(held_end.screen, end_of(plain).screen);
  EXPECT_EQ(held_end.violation_count, 0u);
}

}  // namespace
