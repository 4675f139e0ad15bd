// The parser stage of the console: bytes in, tokens out, each with its byte offset, handed to
// a listener. It knows the grammar and nothing of what a sequence does; the screen model
// (console.cpp) and the stream check's token counter (check.cpp) are its listeners.
//
// The grammar: a CSI sequence is ESC [ parameters final byte (40h-7Eh), the parameters being
// bytes 20h-3Fh; ESC and one byte 20h-7Eh other than '[' is a two-byte escape. A control byte,
// ESC or a byte 80h-FFh inside a sequence abandons it, and that byte then stands on its own.
// Parameter storage is bounded, so a sequence of any length or with any number costs a fixed
// amount of memory, and a sequence may be split across parse() calls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace console {

// The control bytes the grammar and the console give a meaning.
inline constexpr std::uint8_t kEsc = 0x1B;
inline constexpr std::uint8_t kCarriageReturn = 0x0D;
inline constexpr std::uint8_t kLineFeed = 0x0A;

enum class TokenKind : std::uint8_t {
  character,    // a byte 20h-FFh outside a sequence
  control,      // a byte 00h-1Fh other than ESC, outside a sequence
  csi,          // ESC [ parameters final
  escape,       // ESC and a byte 20h-7Eh other than '['
  abandoned,    // a sequence cut off by the byte that follows as its own token
  unfinished,   // a sequence still open at the end of the input
  end_mark,     // 24h inside a sequence: the sequence goes on, but DOS would end the output here
};

// The parameters of a CSI sequence. Parameters beyond kMaxParams are counted as overflow but
// not stored, and values saturate at kMaxValue.
struct CsiParameters {
  static constexpr int kMaxParams = 16;
  static constexpr int kMaxValue = 9999;
  static constexpr int kEmpty = -1;  // a parameter with no digits (ESC[;1m)
  std::array<int, kMaxParams> values{};
  int count = 0;              // parameters stored (at most kMaxParams)
  bool overflow = false;      // more parameters than stored, or a value too large
  bool leading_zero = false;  // a parameter was written with a leading zero
  bool bad_byte = false;      // a parameter byte other than digits and ';'
  // '=' or '?' when the sequence is a mode set: that marker first, then only digits and ';'
  // (ESC[=7l, ESC[?25h); 0 otherwise. bad_byte is set for it too.
  std::uint8_t marker = 0;
  // The sequence has parameter bytes at all (ESC[1A, ESC[;A, ESC[?A; not ESC[A).
  bool any() const { return count > 0 || bad_byte; }
  // The parameters were written exactly as the one number n, as in ESC[255D.
  bool exactly(int n) const { return count == 1 && values[0] == n && !bad_byte && !leading_zero; }
};

struct Token {
  TokenKind kind;
  std::size_t offset;  // the byte's own offset; for a sequence, that of its ESC
  std::uint8_t byte;   // the character or control byte, the final byte, or the byte after ESC
  const CsiParameters* parameters = nullptr;  // csi only; valid during the call
};

// Receives the tokens in the order of their last byte.
struct TokenListener {
  virtual void on_token(const Token& token) = 0;

 protected:
  ~TokenListener() = default;
};

// Where the parser stands between calls.
struct Parser {
  enum class Stage : std::uint8_t { ground, escape, csi };
  Stage stage = Stage::ground;
  std::size_t offset = 0;  // bytes parsed so far
  std::size_t start = 0;   // offset of the ESC that opened the sequence
  CsiParameters csi;
  bool has_digit = false;  // the current parameter has at least one digit
  bool separator = false;  // at least one ';' was seen
  int current = 0;         // value of the parameter being read
};

void parse(Parser& parser, std::span<const std::uint8_t> bytes, TokenListener& listener);

// The end of input: an open sequence becomes an unfinished token.
void finish(Parser& parser, TokenListener& listener);

}  // namespace console
