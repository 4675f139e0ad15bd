#include "console/console.h"

#include <algorithm>

// Reverse video (SGR 7, art profile): the console keeps the attribute as shown, plus a flag.
// While the flag is set, the colours that SGR parameters name are the logical ones: 30-37 and
// 39 change the logical foreground, which shows as the background, and 40-47 and 49 the
// logical background, which shows as the foreground. Bright (bit 3) and blink (bit 7) keep
// their bits. SGR 27 and SGR 0 turn the flag off and the colours swap back.

namespace console {
namespace {

constexpr std::uint8_t kEsc = 0x1B;

std::uint8_t swap_colours(std::uint8_t a) {
  return static_cast<std::uint8_t>((a & 0x88) | ((a & 0x07) << 4) | ((a & 0x70) >> 4));
}

std::string hex_byte(std::uint8_t b) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string{kDigits[b >> 4], kDigits[b & 15], 'h'};
}

void emit(Console& c, EventKind kind, Position pos) {
  if (c.on_event) c.on_event(Event{kind, pos});
}

void violate(Console& c, std::size_t offset, std::string rule) {
  if (c.profile != Profile::strict) return;
  ++c.violation_count;
  if (c.violations.size() < c.max_violations) c.violations.push_back({offset, std::move(rule)});
}

void move_cursor(Console& c, Position to) {
  if (to == c.cursor) return;
  c.cursor = to;
  emit(c, EventKind::cursor_moved, to);
}

void scroll(Console& c, std::size_t offset) {
  violate(c, offset, "scroll");
  std::move(c.screen.begin() + 1, c.screen.end(), c.screen.begin());
  c.screen[kRows - 1].fill(Cell{0x20, c.attr});
  emit(c, EventKind::scrolled, Position{1, 1});
}

void put_char(Console& c, std::uint8_t b, std::size_t offset) {
  if (c.profile == Profile::strict && (b == 0x24 || b == 0x7F)) {
    violate(c, offset, "byte " + hex_byte(b));
    return;
  }
  c.screen[c.cursor.row - 1][c.cursor.col - 1] = Cell{b, c.attr};
  emit(c, EventKind::cell_changed, c.cursor);
  Position next = c.cursor;
  if (next.col < kCols) {
    ++next.col;
  } else {
    next.col = 1;
    if (next.row < kRows) {
      ++next.row;
    } else {
      scroll(c, offset);
    }
  }
  move_cursor(c, next);
}

void line_feed(Console& c, std::size_t offset) {
  if (c.cursor.row < kRows) {
    move_cursor(c, Position{c.cursor.row + 1, c.cursor.col});
  } else {
    scroll(c, offset);
  }
}

void control(Console& c, std::uint8_t b, std::size_t offset) {
  switch (b) {
    case 0x0D:
      move_cursor(c, Position{c.cursor.row, 1});
      return;
    case 0x0A:
      line_feed(c, offset);
      return;
    default:
      violate(c, offset, "control byte " + hex_byte(b));
      return;
  }
}

// The n of ESC[nA and its kin: absent, empty or 0 means 1.
int count_param(const Parser& p) {
  if (p.count == 0 || p.params[0] == Parser::kEmpty || p.params[0] == 0) return 1;
  return p.params[0];
}

int clamp_row(int r) { return std::clamp(r, 1, kRows); }
int clamp_col(int c) { return std::clamp(c, 1, kCols); }

void relative_move(Console& c, char final, std::size_t start) {
  const Parser& p = c.parser;
  if (c.profile == Profile::strict) {
    if (p.count > 1) return violate(c, start, "cursor move with more than one parameter");
    if (p.count == 1 && p.params[0] == 0) return violate(c, start, "cursor move by 0");
    if (final == 'D' && p.count == 0) return violate(c, start, "ESC[D without a number");
  }
  const int n = count_param(p);
  Position to = c.cursor;
  switch (final) {
    case 'A': to.row = clamp_row(to.row - n); break;
    case 'B': to.row = clamp_row(to.row + n); break;
    case 'C': to.col = clamp_col(to.col + n); break;
    default: to.col = clamp_col(to.col - n); break;
  }
  move_cursor(c, to);
}

void clear_screen(Console& c) {
  for (auto& row : c.screen) row.fill(Cell{0x20, c.attr});
  emit(c, EventKind::cleared, Position{1, 1});
  move_cursor(c, Position{1, 1});
}

void clear_row_end(Console& c) {
  auto& row = c.screen[c.cursor.row - 1];
  std::fill(row.begin() + (c.cursor.col - 1), row.end(), Cell{0x20, c.attr});
  emit(c, EventKind::cleared, c.cursor);
}

// Where a parameter stands in the order 0, 1, foreground, background; -1 if it is not one.
int sgr_rank(int v) {
  if (v == 0) return 0;
  if (v == 1) return 1;
  if (v >= 30 && v <= 37) return 2;
  if (v >= 40 && v <= 47) return 3;
  return -1;
}

void sgr_basic(Console& c, int v) {
  if (v == 0) {
    c.attr = kDefaultAttribute;
  } else if (v == 1) {
    c.attr |= 0x08;
  } else if (v >= 30 && v <= 37) {
    c.attr = static_cast<std::uint8_t>((c.attr & ~0x07) | kColourOfIndex[v - 30]);
  } else if (v >= 40 && v <= 47) {
    c.attr = static_cast<std::uint8_t>((c.attr & ~0x70) | (kColourOfIndex[v - 40] << 4));
  }
}

void sgr_art(Console& c, int v) {
  std::uint8_t logical = c.reverse ? swap_colours(c.attr) : c.attr;
  auto set_fg = [&](int colour) { logical = static_cast<std::uint8_t>((logical & ~0x07) | colour); };
  auto set_bg = [&](int colour) { logical = static_cast<std::uint8_t>((logical & ~0x70) | (colour << 4)); };
  switch (v) {
    case 0: logical = kDefaultAttribute; c.reverse = false; break;
    case 1: logical |= 0x08; break;
    case 5: logical |= 0x80; break;
    case 7: c.reverse = true; break;
    case 22: logical &= static_cast<std::uint8_t>(~0x08); break;
    case 25: logical &= static_cast<std::uint8_t>(~0x80); break;
    case 27: c.reverse = false; break;
    case 39: set_fg(7); break;
    case 49: set_bg(0); break;
    default:
      if (v >= 30 && v <= 37) set_fg(kColourOfIndex[v - 30]);
      if (v >= 40 && v <= 47) set_bg(kColourOfIndex[v - 40]);
      break;  // 23, 24, 26 and anything unknown change nothing here
  }
  c.attr = c.reverse ? swap_colours(logical) : logical;
}

void select_graphic_rendition(Console& c, std::size_t start) {
  const Parser& p = c.parser;
  if (c.profile == Profile::strict) {
    if (p.count == 0) return violate(c, start, "ESC[m (SGR without parameters)");
    int last_rank = -1;
    for (int i = 0; i < p.count; ++i) {
      const int rank = sgr_rank(p.params[i]);
      if (rank < 0) return violate(c, start, "unknown SGR parameter " + std::to_string(p.params[i]));
      if (rank <= last_rank) return violate(c, start, "SGR parameters out of order or repeated");
      last_rank = rank;
    }
  }
  if (p.count == 0) {
    if (c.profile == Profile::art) c.reverse = false;
    c.attr = kDefaultAttribute;
    return;
  }
  for (int i = 0; i < p.count; ++i) {
    const int v = p.params[i] == Parser::kEmpty ? 0 : p.params[i];
    if (c.profile == Profile::art) {
      sgr_art(c, v);
    } else {
      sgr_basic(c, v);
    }
  }
}

void absolute_move(Console& c) {
  const Parser& p = c.parser;
  auto param = [&](int i) {
    return (i < p.count && p.params[i] != Parser::kEmpty && p.params[i] != 0) ? p.params[i] : 1;
  };
  move_cursor(c, Position{clamp_row(param(0)), clamp_col(param(1))});
}

void dispatch(Console& c, std::uint8_t final) {
  const Parser& p = c.parser;
  const std::size_t start = p.start;
  const bool strict = c.profile == Profile::strict;
  if (strict) {
    if (p.bad_byte) return violate(c, start, "unknown sequence (parameter bytes outside digits and ';')");
    if (p.leading_zero) return violate(c, start, "parameter with a leading zero");
    if (p.overflow) return violate(c, start, "too many parameters or a parameter too large");
    for (int i = 0; i < p.count; ++i) {
      if (p.params[i] == Parser::kEmpty) return violate(c, start, "empty parameter");
    }
  } else if (p.bad_byte) {
    return;  // private modes such as ESC[?7h: nothing a DOS console acts on
  }
  switch (final) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
      return relative_move(c, static_cast<char>(final), start);
    case 'J':
      if (p.count == 1 && p.params[0] == 2) return clear_screen(c);
      break;
    case 'K':
      if (p.count == 0) return clear_row_end(c);
      if (!strict && p.count == 1 && (p.params[0] == 0 || p.params[0] == Parser::kEmpty)) {
        return clear_row_end(c);
      }
      break;
    case 'm':
      return select_graphic_rendition(c, start);
    case 'H':
    case 'f':
      if (c.profile == Profile::art) return absolute_move(c);
      break;
    case 's':
      if (c.profile == Profile::art) {
        c.saved_cursor = c.cursor;
        return;
      }
      break;
    case 'u':
      if (c.profile == Profile::art) return move_cursor(c, c.saved_cursor);
      break;
    default:
      break;
  }
  violate(c, start, std::string("unknown sequence (final byte '") + static_cast<char>(final) + "')");
}

void store_param(Parser& p) {
  const int value = p.has_digit ? p.current : Parser::kEmpty;
  if (p.count < Parser::kMaxParams) {
    p.params[p.count++] = value;
  } else {
    p.overflow = true;
  }
  p.has_digit = false;
  p.current = 0;
}

void open_csi(Parser& p) {
  p.stage = Parser::Stage::csi;
  p.count = 0;
  p.overflow = p.has_digit = p.leading_zero = p.bad_byte = p.separator = false;
  p.current = 0;
}

void ground(Console& c, std::uint8_t b, std::size_t offset) {
  if (b >= 0x20) {
    put_char(c, b, offset);
  } else if (b == kEsc) {
    c.parser.stage = Parser::Stage::escape;
    c.parser.start = offset;
  } else {
    control(c, b, offset);
  }
}

void step(Console& c, std::uint8_t b, std::size_t offset) {
  Parser& p = c.parser;
  switch (p.stage) {
    case Parser::Stage::ground:
      return ground(c, b, offset);
    case Parser::Stage::escape:
      if (b == '[') return open_csi(p);
      p.stage = Parser::Stage::ground;
      if (b >= 0x20 && b <= 0x7E) {
        // A two-byte escape such as ESC 7: complete, but not one a DOS console acts on.
        violate(c, p.start, "unknown sequence ESC " + hex_byte(b));
        return;
      }
      violate(c, p.start, "incomplete sequence");
      return ground(c, b, offset);
    case Parser::Stage::csi:
      if (b >= '0' && b <= '9') {
        if (p.has_digit && p.current == 0) p.leading_zero = true;
        p.current = p.current * 10 + (b - '0');
        if (p.current > Parser::kMaxValue) {
          p.current = Parser::kMaxValue;
          p.overflow = true;
        }
        p.has_digit = true;
      } else if (b == ';') {
        p.separator = true;
        store_param(p);
      } else if (b >= 0x20 && b <= 0x3F) {
        p.bad_byte = true;  // intermediates, private markers, ':'
      } else if (b >= 0x40 && b <= 0x7E) {
        if (p.has_digit || p.separator) store_param(p);
        p.stage = Parser::Stage::ground;
        dispatch(c, b);
      } else {
        // A control or high byte ends the sequence unfinished; the byte then acts alone.
        p.stage = Parser::Stage::ground;
        violate(c, p.start, "incomplete sequence");
        ground(c, b, offset);
      }
      return;
  }
}

}  // namespace

void feed(Console& console, std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t b : bytes) {
    step(console, b, console.offset);
    ++console.offset;
  }
}

void feed(Console& console, std::string_view bytes) {
  feed(console, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                              bytes.size()));
}

void finish(Console& console) {
  if (console.parser.stage != Parser::Stage::ground) {
    console.parser.stage = Parser::Stage::ground;
    violate(console, console.parser.start, "incomplete sequence at the end");
  }
}

}  // namespace console
