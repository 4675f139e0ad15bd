/*
 * Cuts a byte stream into tokens with a three-stage machine: ground, after ESC, and inside ESC[.
 * Each byte takes one step, and the listener is called during the step that completes a token.
 * Stage, parameters and running offset live in the Parser, so a sequence may span calls to parse;
 * finish comes last and reports one still open.
 */
#include "console/parser.h"

#include "console/stream_rules.h"

namespace console {
namespace {


void emit(TokenListener& l, TokenKind kind, std::size_t offset, std::uint8_t byte,
          const CsiParameters* parameters = nullptr) {
  l.on_token(Token{kind, offset, byte, parameters});
}

// A slot without digits is stored as kEmpty, so ESC[;5m gives kEmpty, 5; a parameter beyond
// kMaxParams is dropped and flagged.
void store_parameter(Parser& p) {
  CsiParameters& csi = p.csi;
  const int value = p.has_digit ? p.current : CsiParameters::kEmpty;
  if (csi.count < CsiParameters::kMaxParams) {
    csi.values[csi.count++] = value;
  } else {
    csi.overflow = true;
  }
  p.has_digit = false;
  p.current = 0;
}

void open_csi(Parser& p) {
  p.stage = Parser::Stage::csi;
  p.csi = CsiParameters{};
  p.has_digit = p.separator = false;
  p.current = 0;
}

void ground(Parser& p, std::uint8_t b, std::size_t offset, TokenListener& l) {
  if (b == kEsc) {
    p.stage = Parser::Stage::escape;
    p.start = offset;
  } else {
    emit(l, b >= 0x20 ? TokenKind::character : TokenKind::control, offset, b);
  }
}

// A byte that cannot go on the open sequence ends it unfinished and then acts alone.
void abandon(Parser& p, std::uint8_t b, std::size_t offset, TokenListener& l) {
  p.stage = Parser::Stage::ground;
  emit(l, TokenKind::abandoned, p.start, b);
  ground(p, b, offset, l);
}

void csi_byte(Parser& p, std::uint8_t b, std::size_t offset, TokenListener& l) {
  CsiParameters& csi = p.csi;
  if (b >= '0' && b <= '9') {
    // A lone 0 passes; the second digit of 07 sets the flag.
    if (p.has_digit && p.current == 0) csi.leading_zero = true;
    p.current = p.current * 10 + (b - '0');
    if (p.current > CsiParameters::kMaxValue) {
      p.current = CsiParameters::kMaxValue;
      csi.overflow = true;
    }
    p.has_digit = true;
  } else if (b == ';') {
    p.separator = true;
    store_parameter(p);
  } else if (b >= 0x20 && b <= 0x3F) {
    const bool first = !csi.bad_byte && csi.count == 0 && !p.has_digit && !p.separator;
    // The marker survives only directly after ESC[ and alone: a second byte of this class resets
    // it to 0.
    csi.marker = first && (b == '=' || b == '?') ? b : 0;
    csi.bad_byte = true;  // intermediates, private markers, ':'
  } else if (b >= 0x40 && b <= 0x7E) {
    // ESC[A keeps count 0, while ESC[5;m stores 5 and a trailing kEmpty.
    if (p.has_digit || p.separator) store_parameter(p);
    p.stage = Parser::Stage::ground;
    // The token points into the parser, and the next ESC[ resets these parameters, so a listener
    // must copy what it keeps.
    emit(l, TokenKind::csi, p.start, b, &csi);
  } else {
    abandon(p, b, offset, l);
  }
}

void step(Parser& p, std::uint8_t b, std::size_t offset, TokenListener& l) {
  // Reported besides the sequence's own token; in ground the byte already arrives as a character.
  if (p.stage != Parser::Stage::ground && b == kEndMark) emit(l, TokenKind::end_mark, offset, b);
  switch (p.stage) {
    case Parser::Stage::ground:
      return ground(p, b, offset, l);
    case Parser::Stage::escape:
      if (b == '[') return open_csi(p);
      if (b >= 0x20 && b <= 0x7E) {
        p.stage = Parser::Stage::ground;
        return emit(l, TokenKind::escape, p.start, b);
      }
      return abandon(p, b, offset, l);
    case Parser::Stage::csi:
      return csi_byte(p, b, offset, l);
  }
}

}  // namespace

void parse(Parser& parser, std::span<const std::uint8_t> bytes, TokenListener& listener) {
  for (const std::uint8_t b : bytes) step(parser, b, parser.offset++, listener);
}

void finish(Parser& parser, TokenListener& listener) {
  if (parser.stage == Parser::Stage::ground) return;
  // Back to ground, so a second finish reports nothing.
  parser.stage = Parser::Stage::ground;
  emit(listener, TokenKind::unfinished, parser.start, 0);
}

}  // namespace console
