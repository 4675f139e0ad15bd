#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/check.h"

namespace {

console::CheckReport check(const std::string& bytes, std::size_t max_violations = 100) {
  return console::check_stream(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), max_violations);
}

std::string rules(const console::CheckReport& r) {
  std::string s;
  for (const auto& v : r.violations) s += std::to_string(v.offset) + ": " + v.rule + "\n";
  return s;
}

TEST(CheckStream, LineRules) {
  const std::string chars69(69, 'x');
  struct Row {
    const char* name;
    std::string bytes;
    std::string rules;
  };
  const std::vector<Row> rows = {
      {"69 bytes", chars69 + "\r\n" + "y", ""},
      {"70 bytes", chars69 + "x\r\ny", "0: stream line 1 is 70 bytes long (at most 69)\n"},
      {"70 bytes of escapes", "x\r\n" + std::string(14, ' ') + std::string("\x1b[1A\x1b[1A\x1b[1A\x1b[1A\x1b[1A\x1b[1A\x1b[1A\x1b[1A\x1b[1A\x1b[1A\x1b[1A\x1b[1A\x1b[1A\x1b[1A") + "\r\ny",
       "3: stream line 2 is 70 bytes long (at most 69)\n"},
      {"the last line that writes may be long", "\x1b[2J\r\n" + std::string(119, 'c') + "\r\n\x1b[0m", ""},
      {"lone CR", "a\rb", "1: CR not followed by LF\n"},
      {"lone LF", "a\nb", "1: LF without CR before it\n"},
      {"LF first", "\nb", "0: LF without CR before it\n"},
      {"CR at the end", "ab\r", "2: CR not followed by LF\n"},
      {"24h", "a$b", "1: byte 24h\n"},
      {"console rules and line rules together, by offset", "\x07\n\x1b[m",
       "0: control byte 07h\n1: LF without CR before it\n2: ESC[m (SGR without parameters)\n"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(rules(check(r.bytes)), r.rules) << r.name;
  }
  // The exemption is for the last line that writes a character, not for the last line.
  std::string escapes;
  for (int i = 0; i < 20; ++i) escapes += "\x1b[0m";
  EXPECT_EQ(rules(check("\r\n" + std::string(100, 'c') + "\r\n" + escapes)),
            "104: stream line 3 is 80 bytes long (at most 69)\n");
}

TEST(CheckStream, Figures) {
  const std::string stream =
      "\x1b[2J\r\n\x1b[255D\x1b[22B\x1b[255D\x1b[39C\x1b[11A\x1b[0;1;30;47m\xB0\x1b[A\r\n"
      "\x1b[38C\x1b[C\x1b[B\x1b[1D\x1b[K\x1b[1A\x1b[40mab";
  const console::CheckReport r = check(stream);
  EXPECT_EQ(rules(r), "");
  const auto& f = r.figures;
  EXPECT_EQ(f.bytes, stream.size());
  EXPECT_EQ(f.lines, 3u);
  EXPECT_EQ(f.longest_line, 43u);
  EXPECT_EQ(f.tokens.characters, 3u);
  EXPECT_EQ(f.tokens.cr_lf, 2u);
  EXPECT_EQ(f.tokens.up_bare, 1u);
  EXPECT_EQ(f.tokens.up, 2u);
  EXPECT_EQ(f.tokens.down_bare, 1u);
  EXPECT_EQ(f.tokens.down, 1u);
  EXPECT_EQ(f.tokens.right_bare, 1u);
  EXPECT_EQ(f.tokens.right, 2u);
  EXPECT_EQ(f.tokens.left, 1u);
  EXPECT_EQ(f.tokens.to_column_1, 2u);
  EXPECT_EQ(f.tokens.clear_screen, 1u);
  EXPECT_EQ(f.tokens.clear_row_end, 1u);
  EXPECT_EQ(f.tokens.sgr, 2u);
  EXPECT_EQ(f.tokens.other_sequences + f.tokens.other_bytes, 0u);
  EXPECT_EQ(r.console.cursor, (console::Position{13, 41}));
}

TEST(CheckStream, KeepsTheFirstViolationsAndCountsTheRest) {
  std::string garbage;
  for (int i = 0; i < 150; ++i) garbage += "\x07\r";
  garbage += 'x';  // the one line writes a character, so its length is exempt
  const console::CheckReport r = check(garbage);
  EXPECT_EQ(r.violation_count, 300u);
  ASSERT_EQ(r.violations.size(), 100u);
  for (std::size_t i = 0; i < r.violations.size(); ++i) {
    EXPECT_EQ(r.violations[i].offset, i);
    EXPECT_EQ(r.violations[i].rule, i % 2 ? "CR not followed by LF" : "control byte 07h");
  }
}

// With a cap, the violations kept are the earliest by offset, whichever rule found them and
// whenever: the line-length rule is applied after the scan, the CR and LF rules during it,
// the model's rules as the bytes come.
TEST(CheckStream, ACapKeepsTheEarliestViolations) {
  const std::string long_line = std::string(70, 'x') + "\r\n";
  struct Row {
    const char* name;
    std::string bytes;
    std::size_t cap;
    std::string rules;
  };
  const std::vector<Row> rows = {
      {"a long line before a lone CR", long_line + "y\rz", 1, "0: stream line 1 is 70 bytes long (at most 69)\n"},
      {"a long line before a lone LF", long_line + "y\nz", 1, "0: stream line 1 is 70 bytes long (at most 69)\n"},
      {"two long lines before lone CRs", long_line + long_line + "y\r\r", 2,
       "0: stream line 1 is 70 bytes long (at most 69)\n72: stream line 2 is 70 bytes long (at most 69)\n"},
      {"a model rule after a long line", long_line + "\x07y", 1, "0: stream line 1 is 70 bytes long (at most 69)\n"},
      {"a long line after a model rule", "\x07" + long_line + "y", 1, "0: control byte 07h\n"},
  };
  for (const Row& r : rows) {
    const console::CheckReport report = check(r.bytes, r.cap);
    EXPECT_EQ(rules(report), r.rules) << r.name;
    EXPECT_EQ(report.violation_count, r.cap == 2 ? 4u : 2u) << r.name;
  }
}

// DOS ends the output at the first 24h, so the check names every 24h by the end-mark rule at
// its own offset, inside a sequence too, beside whatever the sequence itself breaks.
TEST(CheckStream, A24hByteIsNamedWhereverItStands) {
  struct Row {
    std::string bytes;
    std::string rules;
  };
  const std::vector<Row> rows = {
      {"\x1b[$37;47mx", "0: unknown sequence (parameter bytes outside digits and ';')\n2: byte 24h\n"},
      {"\x1b[37;4$7m", "0: unknown sequence (parameter bytes outside digits and ';')\n6: byte 24h\n"},
      {"\x1b$", "0: unknown sequence ESC 24h\n1: byte 24h\n"},
      {"a\x1b[1$", "1: incomplete sequence at the end\n4: byte 24h\n"},
      {"\x1b[1$\r\n", "0: incomplete sequence\n3: byte 24h\n"},
      {"\x1b[$$m$", "0: unknown sequence (parameter bytes outside digits and ';')\n2: byte 24h\n"
                     "3: byte 24h\n5: byte 24h\n"},
  };
  for (const Row& r : rows) EXPECT_EQ(rules(check(r.bytes)), r.rules) << r.bytes;
  // The sequence's own rule stands first by offset, so a cap of one keeps it.
  EXPECT_EQ(rules(check("\x1b[$m", 1)), "0: unknown sequence (parameter bytes outside digits and ';')\n");
}

}  // namespace
