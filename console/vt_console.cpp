#include "console/vt_console.h"

#include <algorithm>

namespace console {
namespace {

constexpr std::uint8_t kEsc = 0x1B;

void scroll_up(VtConsole& vt) {
  std::move(vt.screen.begin() + 1, vt.screen.end(), vt.screen.begin());
  vt.screen[kRows - 1].fill(Cell{0x20, vt.attr});
}

void line_feed(VtConsole& vt) {
  if (vt.cursor.row < kRows) {
    ++vt.cursor.row;
  } else {
    scroll_up(vt);
  }
}

void put_glyph(VtConsole& vt, std::uint8_t glyph) {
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

int param(const VtParser& p, int i, int absent) {
  return (i < p.count && p.params[i] != 0) ? p.params[i] : absent;
}

void sgr(VtConsole& vt, const VtParser& p) {
  if (p.count == 0) {
    vt.attr = kDefaultAttribute;
    return;
  }
  for (int i = 0; i < p.count; ++i) {
    const int v = p.params[i];
    auto set_fg = [&](int colour) { vt.attr = static_cast<std::uint8_t>((vt.attr & ~0x07) | colour); };
    auto set_bg = [&](int colour) { vt.attr = static_cast<std::uint8_t>((vt.attr & ~0x70) | (colour << 4)); };
    if (v == 0) {
      vt.attr = kDefaultAttribute;
    } else if (v == 1) {
      vt.attr |= 0x08;
    } else if (v == 22) {
      vt.attr &= static_cast<std::uint8_t>(~0x08);
    } else if (v >= 30 && v <= 37) {
      set_fg(kColourOfAnsiIndex[v - 30]);
    } else if (v == 39) {
      set_fg(7);
    } else if (v >= 40 && v <= 47) {
      set_bg(kColourOfAnsiIndex[v - 40]);
    } else if (v == 49) {
      set_bg(0);
    } else {
      ++vt.foreign;
    }
  }
}

void dispatch(VtConsole& vt, std::uint8_t final) {
  const VtParser& p = vt.parser;
  if (p.odd) {
    ++vt.foreign;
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
      if (final == 'A') at.row = std::max(1, at.row - n);
      if (final == 'B') at.row = std::min(kRows, at.row + n);
      if (final == 'C') at.col = std::min(kCols, at.col + n);
      if (final == 'D') at.col = std::max(1, at.col - n);
      return;
    case 'H':
    case 'f':
      vt.pending_wrap = false;
      at = Position{std::clamp(param(p, 0, 1), 1, kRows), std::clamp(param(p, 1, 1), 1, kCols)};
      return;
    case 'J':
      if (p.count == 1 && p.params[0] == 2) {
        act_at_cursor(vt);  // whether the pending wrap survives differs
        vt.pending_wrap = false;
        for (auto& row : vt.screen) row.fill(Cell{0x20, vt.attr});
        return;
      }
      break;
    case 'K':
      if (p.count <= 1 && param(p, 0, 0) == 0) {
        act_at_cursor(vt);
        vt.pending_wrap = false;
        auto& row = vt.screen[at.row - 1];
        std::fill(row.begin() + (at.col - 1), row.end(), Cell{0x20, vt.attr});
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

void step(VtConsole& vt, std::uint8_t b) {
  VtParser& p = vt.parser;
  switch (p.stage) {
    case VtParser::Stage::ground:
      if (b == kEsc) {
        p.stage = VtParser::Stage::escape;
      } else if (b < 0x20) {
        control(vt, b);
      } else if (b == 0x7F) {
        ++vt.foreign;  // DEL: a terminal ignores it, so it shows no glyph
      } else {
        put_glyph(vt, b);
      }
      return;
    case VtParser::Stage::escape:
      if (b == '[') {
        p = VtParser{};
        p.stage = VtParser::Stage::csi;
        return;
      }
      ++vt.foreign;  // a two-byte escape, or ESC before a control: nothing the model knows
      p.stage = VtParser::Stage::ground;
      if (b < 0x20) step(vt, b);
      return;
    case VtParser::Stage::csi:
      if (b >= '0' && b <= '9') {
        if (p.count == 0) p.count = 1;
        int& v = p.params[p.count - 1];
        v = std::min(VtParser::kMaxValue, v * 10 + (b - '0'));
      } else if (b == ';') {
        if (p.count == 0) p.count = 1;
        if (p.count == VtParser::kMaxParams) {
          p.odd = true;
        } else {
          ++p.count;
        }
      } else if (b >= 0x20 && b <= 0x3F) {
        p.odd = true;
      } else if (b >= 0x40 && b <= 0x7E) {
        p.stage = VtParser::Stage::ground;
        dispatch(vt, b);
      } else {
        // A control inside a sequence: terminals differ on it. ESC begins another.
        ++vt.foreign;
        p.stage = b == kEsc ? VtParser::Stage::escape : VtParser::Stage::ground;
      }
      return;
  }
}

bool draws_nothing(std::uint8_t glyph) { return glyph == 0x20 || glyph == 0x00 || glyph == 0xFF; }

}  // namespace

void feed(VtConsole& vt, std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t b : bytes) step(vt, b);
}

void feed(VtConsole& vt, std::string_view bytes) {
  feed(vt, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool looks_same(Cell a, Cell b) {
  if (draws_nothing(a.glyph) && draws_nothing(b.glyph)) return (a.attr & 0xF0) == (b.attr & 0xF0);
  return a == b;
}

bool same_cursor(const VtConsole& vt, Position dos_cursor) {
  if (!vt.pending_wrap) return vt.cursor == dos_cursor;
  return vt.cursor.row < kRows && dos_cursor == Position{vt.cursor.row + 1, 1};
}

}  // namespace console
