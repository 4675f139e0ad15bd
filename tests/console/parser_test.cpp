#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/parser.h"

namespace {

// Writes each token as kind@offset, with its byte and, for a CSI, its stored parameters.
struct Recorder final : console::TokenListener {
  std::string out;
  void on_token(const console::Token& t) override {
    static const char* const kNames[] = {"char", "ctrl", "csi", "esc", "abandoned", "unfinished", "end-mark"};
    out += kNames[static_cast<int>(t.kind)];
    out += '@';
    out += std::to_string(t.offset);
    if (t.kind == console::TokenKind::csi) {
      out += ' ';
      out += static_cast<char>(t.byte);
      out += '(';
      for (int i = 0; i < t.parameters->count; ++i) {
        if (i) out += ',';
        out += std::to_string(t.parameters->values[i]);
      }
      out += ")";
      if (t.parameters->bad_byte) out += " bad";
    }
    out += "; ";
  }
};

std::string tokens(const std::string& bytes) {
  console::Parser parser;
  Recorder r;
  console::parse(parser, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, r);
  console::finish(parser, r);
  return r.out;
}

TEST(Parser, TokensCarryTheOffsetOfTheirFirstByte) {
  struct Row {
    std::string bytes;
    std::string tokens;
  };
  const std::vector<Row> rows = {
      {"a\x07\xff", "char@0; ctrl@1; char@2; "},
      {"x\x1b[12;;3m", "char@0; csi@1 m(12,-1,3); "},
      {"\x1b[A\x1b[;A", "csi@0 A(); csi@3 A(-1,-1); "},
      {"\x1b[?7h", "csi@0 h(7) bad; "},
      {"\x1b" "7", "esc@0; "},
      // A byte that cannot go on a sequence ends it, then stands on its own.
      {"\x1b[1\r\x1b\x1b[2J", "abandoned@0; ctrl@3; abandoned@4; csi@5 J(2); "},
      {"\x1b[1\xb0", "abandoned@0; char@3; "},
      {"ab\x1b[1", "char@0; char@1; unfinished@2; "},
      // 24h inside a sequence is named where it stands; the sequence goes on.
      {"\x1b[$1m", "end-mark@2; csi@0 m(1) bad; "},
      {"\x1b$", "end-mark@1; esc@0; "},
  };
  for (const Row& r : rows) EXPECT_EQ(tokens(r.bytes), r.tokens) << r.bytes;
}

}  // namespace
