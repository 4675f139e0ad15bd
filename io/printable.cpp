/*
 * Makes text fit to show on a terminal by replacing control characters and malformed bytes with
 * visible escapes. It walks the text once: ASCII is decided byte by byte, and anything higher is
 * first measured as a UTF-8 sequence, which is then copied whole, escaped as a C1 control or, if
 * malformed, escaped one byte at a time.
 */
#include "io/printable.h"

#include "io/number_text.h"

namespace io {
namespace {

// The length of the well-formed UTF-8 sequence at text[i] (2 to 4), or 0 when there is none.
std::size_t utf8_length(std::string_view text, std::size_t i) {
  // Through unsigned char, since a plain char may be signed and a byte such as E2h would then
  // compare as negative.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned lead = byte(i);
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte
  // C0h and C1h could only start overlong forms and 80h to BFh only continue a sequence, so none
  // of them is a lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // Must come before the reads below, which would pass the end of a sequence cut short.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

}  // namespace

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case 0x1B: out += "\\e"; break;
        default:
          if (c < 0x20 || c == 0x7F) out += "\\x" + hex_digits(c, 2);
          else out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    const std::size_t length = utf8_length(text, i);
    if (length == 0) {
      out += "\\x" + hex_digits(c, 2);
      // Skips only the bad byte, so the next one is judged afresh: E2h 41h gives "\xE2" and then
      // "A".
      ++i;
    } else if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      out += "\\u" + hex_digits(static_cast<unsigned char>(text[i + 1]), 4);  // C1: U+0080..U+009F
      i += 2;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace io
