/*
 * Draws a byte stream on a grid of character cells the way a VT-style terminal would. feed()
 * passes the bytes to the parser, whose tokens come back through a small listener to take_token(),
 * which sends each to the glyph, control or sequence handler. All state lives in the VtConsole,
 * parser included, so a sequence may be split between two feeds. feed() does not call finish(), so
 * a sequence left open waits in vt.parser and is not yet counted.
 */
#include "console/vt_console.h"

#include <algorithm>

namespace console {
namespace {

void scroll_up(VtConsole& vt) {
  // The rows overlap, but each is copied before it is overwritten because the copy runs from the
  // top down.
  std::move(vt.screen.begin() + 1, vt.screen.end(), vt.screen.begin());
  vt.screen[kRows - 1].fill(Cell{kSpace, vt.attr});
}

void line_feed(VtConsole& vt) {
  if (vt.cursor.row < kRows) {
    ++vt.cursor.row;
  } else {
    scroll_up(vt);
  }
}

void put_glyph(VtConsole& vt, std::uint8_t glyph) {
  // The wrap owed since column 80 happens only now, so filling row 25 does not scroll; the next
  // glyph does.
  if (vt.pending_wrap) {
    vt.pending_wrap = false;
    vt.cursor.col = 1;
    line_feed(vt);
  }
  vt.screen[vt.cursor.row - 1][vt.cursor.col - 1] = Cell{glyph, vt.attr};
  if (vt.cursor.col < kCols) {
    ++vt.cursor.col;
  } else {
    vt.pending_wrap = true;
  }
}

// An act whose result depends on the terminal while a wrap is pending.
void act_at_cursor(VtConsole& vt) {
  if (vt.pending_wrap) ++vt.unsure;
}

void control(VtConsole& vt, std::uint8_t b) {
  switch (b) {
    case 0x0D:
      vt.cursor.col = 1;
      vt.pending_wrap = false;
      return;
    case 0x0A:
      act_at_cursor(vt);
      vt.pending_wrap = false;
      line_feed(vt);
      return;
    case 0x00:
      return;  // NUL is padding to every terminal
    default:
      ++vt.foreign;
      return;
  }
}

// Parameter i, or `absent` when it is missing, empty or 0.
int param(const CsiParameters& p, int i, int absent) {
  // kEmpty is -1, so one test covers empty and 0: ESC[;5H gives row 1, column 5.
  return (i < p.count && p.values[i] > 0) ? p.values[i] : absent;
}

void sgr(VtConsole& vt, const CsiParameters& p) {
  if (p.count == 0) {
    vt.attr = kDefaultAttribute;
    return;
  }
  // Parameters apply from left to right, so ESC[31;0m ends in the default attribute. An unknown
  // number is counted and the rest still apply.
  for (int i = 0; i < p.count; ++i) {
    const int v = p.values[i] == CsiParameters::kEmpty ? 0 : p.values[i];
    if (v == 0) {
      vt.attr = kDefaultAttribute;
    } else if (v == 1) {
      vt.attr |= kBrightBit;
    } else if (v == 22) {
      vt.attr &= static_cast<std::uint8_t>(~kBrightBit);
    } else if (v == 5) {
      vt.attr |= kBlinkBit;
    } else if (v == 25) {
      vt.attr &= static_cast<std::uint8_t>(~kBlinkBit);
    } else if (v >= 30 && v <= 37) {
      vt.attr = with_foreground(vt.attr, kColourOfAnsiIndex[v - 30]);
    } else if (v == 39) {
      vt.attr = with_foreground(vt.attr, foreground(kDefaultAttribute));
    } else if (v >= 40 && v <= 47) {
      vt.attr = with_background(vt.attr, kColourOfAnsiIndex[v - 40]);
    } else if (v == 49) {
      vt.attr = with_background(vt.attr, background(kDefaultAttribute));
    } else {
      ++vt.foreign;
    }
  }
}

void csi(VtConsole& vt, std::uint8_t final, const CsiParameters& p) {
  if (p.bad_byte || p.overflow) {
    ++vt.foreign;  // a private mode, an intermediate, or more than the model keeps
    return;
  }
  Position& at = vt.cursor;
  const int n = param(p, 0, 1);
  switch (final) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
      act_at_cursor(vt);
      vt.pending_wrap = false;
      // Stored values stop at 9999, so these sums cannot overflow. From row 3, ESC[5A gives -2,
      // which becomes row 1.
      if (final == 'A') at.row = std::max(1, at.row - n);
      if (final == 'B') at.row = std::min(kRows, at.row + n);
      if (final == 'C') at.col = std::min(kCols, at.col + n);
      if (final == 'D') at.col = std::max(1, at.col - n);
      return;
    case 'H':
    case 'f':
      vt.pending_wrap = false;
      // An absolute position does not depend on a pending wrap, so nothing is counted as unsure.
      at = Position{std::clamp(param(p, 0, 1), 1, kRows), std::clamp(param(p, 1, 1), 1, kCols)};
      return;
    case 'J':
      if (p.count == 1 && p.values[0] == 2) {
        act_at_cursor(vt);  // whether the pending wrap survives differs
        vt.pending_wrap = false;
        for (auto& row : vt.screen) row.fill(Cell{kSpace, vt.attr});
        return;
      }
      break;
    case 'K':
      // ESC[K and ESC[0K pass; ESC[1K falls through to the foreign count.
      if (p.count <= 1 && param(p, 0, 0) == 0) {
        act_at_cursor(vt);
        vt.pending_wrap = false;
        auto& row = vt.screen[at.row - 1];
        // While a wrap is pending the column is still 80, so this blanks the glyph just written
        // there.
        std::fill(row.begin() + (at.col - 1), row.end(), Cell{kSpace, vt.attr});
        return;
      }
      break;
    case 'm':
      return sgr(vt, p);
    default:
      break;
  }
  ++vt.foreign;
}

struct VtListener : TokenListener {
  explicit VtListener(VtConsole& console) : vt(console) {}
  void on_token(const Token& token) override { take_token(vt, token); }
  VtConsole& vt;
};

bool draws_nothing(std::uint8_t glyph) { return glyph == 0x20 || glyph == 0x00 || glyph == 0xFF; }

}  // namespace

void take_token(VtConsole& vt, const Token& token) {
  switch (token.kind) {
    case TokenKind::character:
      if (token.byte == 0x7F) {
        ++vt.foreign;  // DEL: a terminal ignores it, so it shows no glyph
      } else {
        put_glyph(vt, token.byte);
      }
      return;
    case TokenKind::control:
      return control(vt, token.byte);
    case TokenKind::csi:
      return csi(vt, token.byte, *token.parameters);
    default:
      // Two-byte escapes, sequences cut off (terminals differ on a control inside one), a
      // sequence left open, a '$' inside one.
      ++vt.foreign;
      return;
  }
}

void feed(VtConsole& vt, std::span<const std::uint8_t> bytes) {
  VtListener listener(vt);
  // The parser works on vt.parser while the listener changes the rest of vt, so token handlers
  // must leave vt.parser alone.
  parse(vt.parser, bytes, listener);
}

void feed(VtConsole& vt, std::string_view bytes) {
  feed(vt, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool looks_same(Cell a, Cell b) {
  // The high four bits hold background and blink: a space in 07h matches FFh in 0Fh, but not one
  // in 17h.
  if (draws_nothing(a.glyph) && draws_nothing(b.glyph)) return (a.attr & 0xF0) == (b.attr & 0xF0);
  return a == b;
}

bool same_cursor(const VtConsole& vt, Position dos_cursor) {
  if (!vt.pending_wrap) return vt.cursor == dos_cursor;
  // A wrap pending on row 5 matches a DOS cursor at row 6, column 1; on row 25 nothing matches.
  return vt.cursor.row < kRows && dos_cursor == Position{vt.cursor.row + 1, 1};
}

}  // namespace console
