#include "console/console.h"

#include <algorithm>

#include "console/stream_rules.h"
#include "io/number_text.h"

namespace console {
namespace {

void emit(Console& c, EventKind kind, Position pos) {
  if (c.on_event) c.on_event(Event{kind, pos});
}

void violate(Console& c, std::size_t offset, std::string rule) {
  if (c.profile != Profile::strict) return;
  ++c.violation_count;
  keep_first(c.violations, c.max_violations, {offset, std::move(rule)});
}

void move_cursor(Console& c, Position to) {
  if (to == c.cursor) return;
  c.cursor = to;
  emit(c, EventKind::cursor_moved, to);
}

// The row that scrolls in takes the current attribute on a DOS console; art editors and viewers
// draw a piece on an endless black page, so in the art profile it is blank black, and cells the
// art then skips with a cursor move stay black instead of showing a bar of the last background.
void scroll(Console& c, std::size_t offset) {
  violate(c, offset, "scroll");
  std::move(c.screen.begin() + 1, c.screen.end(), c.screen.begin());
  c.screen[kRows - 1].fill(Cell{kSpace, c.profile == Profile::art ? kDefaultAttribute : c.attr});
  emit(c, EventKind::scrolled, Position{1, 1});
}

// The rule for a byte a stream never holds, wherever it stands.
void forbidden_byte(Console& c, std::uint8_t b, std::size_t offset) { violate(c, offset, "byte " + io::hex_byte(b)); }

void put_char(Console& c, std::uint8_t b, std::size_t offset) {
  if (c.profile == Profile::strict && (b == kEndMark || b == kDeleteGlyph)) return forbidden_byte(c, b, offset);
  c.screen[c.cursor.row - 1][c.cursor.col - 1] = Cell{b, c.attr};
  emit(c, EventKind::cell_changed, c.cursor);
  Position next = c.cursor;
  if (next.col < kCols) {
    ++next.col;
  } else if (!c.wrap) {
    return;  // the next character overwrites column 80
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

// A line feed keeps the column on a DOS console; art tools (and the art profile) start the
// new line at column 1, as files saved with bare LF line ends expect.
void line_feed(Console& c, std::size_t offset) {
  const int col = c.profile == Profile::art ? 1 : c.cursor.col;
  if (c.cursor.row < kRows) {
    move_cursor(c, Position{c.cursor.row + 1, col});
  } else {
    scroll(c, offset);
    move_cursor(c, Position{kRows, col});
  }
}

constexpr std::uint8_t kTab = 0x09, kNul = 0x00;
constexpr int kTabStop = 8;

// The art profile reads bytes as art tools do: TAB moves to the next 8-column stop (column 80
// at most), and every other control byte is the glyph the VGA shows for it (06h the spade,
// 10h the right-pointing triangle), NUL a blank.
void art_control(Console& c, std::uint8_t b, std::size_t offset) {
  if (b == kTab) {
    return move_cursor(c, Position{c.cursor.row, std::min(kCols, (c.cursor.col - 1) / kTabStop * kTabStop + kTabStop + 1)});
  }
  put_char(c, b == kNul ? kSpace : b, offset);
}

void control(Console& c, std::uint8_t b, std::size_t offset) {
  switch (b) {
    case kCarriageReturn:
      move_cursor(c, Position{c.cursor.row, 1});
      return;
    case kLineFeed:
      line_feed(c, offset);
      return;
    default:
      if (c.profile == Profile::art) return art_control(c, b, offset);
      violate(c, offset, "control byte " + io::hex_byte(b));
      return;
  }
}

// Parameter i of ESC[nA and its kin, or of ESC[row;colH: absent, empty or 0 means 1.
int count_param(const CsiParameters& p, int i = 0) {
  if (i >= p.count || p.values[i] == CsiParameters::kEmpty || p.values[i] == 0) return 1;
  return p.values[i];
}

int clamp_row(int r) { return std::clamp(r, 1, kRows); }
int clamp_col(int c) { return std::clamp(c, 1, kCols); }

void relative_move(Console& c, const CsiParameters& p, char final, std::size_t start) {
  if (c.profile == Profile::strict) {
    if (p.count > 1) return violate(c, start, "cursor move with more than one parameter");
    if (p.count == 1 && p.values[0] == 0) return violate(c, start, "cursor move by 0");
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
  for (auto& row : c.screen) row.fill(Cell{kSpace, c.attr});
  emit(c, EventKind::cleared, Position{1, 1});
  move_cursor(c, Position{1, 1});
}

void clear_row_end(Console& c) {
  auto& row = c.screen[c.cursor.row - 1];
  std::fill(row.begin() + (c.cursor.col - 1), row.end(), Cell{kSpace, c.attr});
  emit(c, EventKind::cleared, c.cursor);
}

// Cells `from` to `to` (inclusive, in reading order) become spaces in the current attribute;
// the cursor stays. Each row's change is an event of its own.
void erase_cells(Console& c, Position from, Position to) {
  for (int row = from.row; row <= to.row; ++row) {
    const int first = row == from.row ? from.col : 1;
    const int last = row == to.row ? to.col : kCols;
    auto& cells = c.screen[row - 1];
    std::fill(cells.begin() + (first - 1), cells.begin() + last, Cell{kSpace, c.attr});
    emit(c, EventKind::cleared, Position{row, first});
  }
}

// The erases a program may send besides ESC[2J and ESC[K: to the end of the screen (ESC[J,
// ESC[0J), from its start (ESC[1J), a line up to the cursor (ESC[1K) or the whole line
// (ESC[2K). False when the sequence is none of them.
bool program_erase(Console& c, const CsiParameters& p, std::uint8_t final) {
  if (p.count > 1) return false;
  const int n = p.count == 0 || p.values[0] == CsiParameters::kEmpty ? 0 : p.values[0];
  const Position cursor = c.cursor;
  if (final == 'J' && n == 0) erase_cells(c, cursor, {kRows, kCols});
  else if (final == 'J' && n == 1) erase_cells(c, {1, 1}, cursor);
  else if (final == 'K' && n == 1) erase_cells(c, {cursor.row, 1}, cursor);
  else if (final == 'K' && n == 2) erase_cells(c, {cursor.row, 1}, {cursor.row, kCols});
  else return false;
  return true;
}

// ESC[=nh / ESC[?nh and their l forms: 7 turns line wrap on or off, as the DOS driver does.
// The others choose a video mode; the harness's screen stays 80 x 25 text, so they change
// nothing here.
void set_mode(Console& c, const CsiParameters& p, bool on) {
  constexpr int kLineWrap = 7;
  for (int i = 0; i < p.count; ++i)
    if (p.values[i] == kLineWrap) c.wrap = on;
}

// Where a parameter stands in the order 0, 1, foreground, background; -1 if it is not one.
int sgr_rank(int v) {
  if (v == 0) return 0;
  if (v == 1) return 1;
  if (v >= 30 && v <= 37) return 2;
  if (v >= 40 && v <= 47) return 3;
  return -1;
}

void select_graphic_rendition(Console& c, const CsiParameters& p, std::size_t start) {
  if (c.profile == Profile::strict) {
    if (p.count == 0) return violate(c, start, "ESC[m (SGR without parameters)");
    int last_rank = -1;
    for (int i = 0; i < p.count; ++i) {
      const int rank = sgr_rank(p.values[i]);
      if (rank < 0) return violate(c, start, "unknown SGR parameter " + std::to_string(p.values[i]));
      if (rank <= last_rank) return violate(c, start, "SGR parameters out of order or repeated");
      last_rank = rank;
    }
  }
  if (p.count == 0) {
    c.reverse = false;
    c.attr = kDefaultAttribute;
    return;
  }
  for (int i = 0; i < p.count; ++i) {
    const int v = p.values[i] == CsiParameters::kEmpty ? 0 : p.values[i];
    if (c.profile != Profile::strict) {
      const Rendition r = apply_art_sgr({c.attr, c.reverse}, v);
      c.attr = r.attr;
      c.reverse = r.reverse;
    } else {
      c.attr = apply_sgr(c.attr, v);
    }
  }
}

void absolute_move(Console& c, const CsiParameters& p) {
  move_cursor(c, Position{clamp_row(count_param(p, 0)), clamp_col(count_param(p, 1))});
}

void dispatch(Console& c, const CsiParameters& p, std::uint8_t final, std::size_t start) {
  const bool strict = c.profile == Profile::strict;
  if (strict) {
    if (p.bad_byte) return violate(c, start, "unknown sequence (parameter bytes outside digits and ';')");
    if (p.leading_zero) return violate(c, start, "parameter with a leading zero");
    if (p.overflow) return violate(c, start, "too many parameters or a parameter too large");
    for (int i = 0; i < p.count; ++i) {
      if (p.values[i] == CsiParameters::kEmpty) return violate(c, start, "empty parameter");
    }
  } else if (p.bad_byte) {
    // A mode set, ESC[=7l say; the art profile, as art viewers, acts on none.
    if (c.profile == Profile::lenient && p.marker != 0 && (final == 'h' || final == 'l')) set_mode(c, p, final == 'h');
    return;
  }
  switch (final) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
      return relative_move(c, p, static_cast<char>(final), start);
    case 'J':
      if (p.count == 1 && p.values[0] == 2) return clear_screen(c);
      if (c.profile == Profile::lenient && program_erase(c, p, final)) return;
      break;
    case 'K':
      if (p.count == 0) return clear_row_end(c);
      if (!strict && p.count == 1 && (p.values[0] == 0 || p.values[0] == CsiParameters::kEmpty)) {
        return clear_row_end(c);
      }
      if (c.profile == Profile::lenient && program_erase(c, p, final)) return;
      break;
    case 'm':
      return select_graphic_rendition(c, p, start);
    case 'H':
    case 'f':
      if (!strict) return absolute_move(c, p);
      break;
    case 's':
      if (!strict) {
        c.saved_cursor = c.cursor;
        return;
      }
      break;
    case 'u':
      if (!strict) return move_cursor(c, c.saved_cursor);
      break;
    case 'n':
      // A device status request: the driver would answer ESC[row;colR into the keyboard buffer,
      // but the harness serves no keyboard input, so a program has no way to read it.
      if (!strict) return;
      break;
    default:
      break;
  }
  violate(c, start, std::string("unknown sequence (final byte '") + static_cast<char>(final) + "')");
}

struct ModelListener final : TokenListener {
  Console& console;
  explicit ModelListener(Console& c) : console(c) {}
  void on_token(const Token& t) override { take_token(console, t); }
};

}  // namespace

void take_token(Console& c, const Token& t) {
  switch (t.kind) {
    case TokenKind::character:
      return put_char(c, t.byte, t.offset);
    case TokenKind::control:
      return control(c, t.byte, t.offset);
    case TokenKind::csi:
      return dispatch(c, *t.parameters, t.byte, t.offset);
    case TokenKind::escape:
      // A two-byte escape such as ESC 7: complete, but not one a DOS console acts on.
      return violate(c, t.offset, "unknown sequence ESC " + io::hex_byte(t.byte));
    case TokenKind::abandoned:
      return violate(c, t.offset, "incomplete sequence");
    case TokenKind::unfinished:
      return violate(c, t.offset, "incomplete sequence at the end");
    case TokenKind::end_mark:
      // The console would read on, but DOS function 09h stops at this byte.
      return forbidden_byte(c, t.byte, t.offset);
  }
}

void keep_first(std::vector<Violation>& list, std::size_t max, Violation violation) {
  if (max == 0) return;
  if (list.size() == max && violation.offset >= list.back().offset) return;
  const auto at = std::upper_bound(list.begin(), list.end(), violation.offset,
                                   [](std::size_t offset, const Violation& v) { return offset < v.offset; });
  list.insert(at, std::move(violation));
  if (list.size() > max) list.pop_back();
}

void feed(Console& console, std::span<const std::uint8_t> bytes) {
  ModelListener model(console);
  parse(console.parser, bytes, model);
}

void feed(Console& console, std::string_view bytes) {
  feed(console, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                              bytes.size()));
}

void finish(Console& console) {
  ModelListener model(console);
  finish(console.parser, model);
}

}  // namespace console
