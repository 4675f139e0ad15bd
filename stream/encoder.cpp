#include "stream/encoder.h"

#include <stdexcept>
#include <string_view>

#include "console/stream_rules.h"
#include "stream/scene_geometry.h"
#include "stream/sgr.h"

// Operations in, bytes out, by the steps docs/stream-format.md names: the room check with its
// reserve, the line break with its background reset and column restore, the move forms, the
// SGR put as formed, the restoring SGR, the payload, and literal joins with the anchor sequence.
//
// Choices the stream's rules leave open:
// - An unset tracked attribute counts as a black background, for the reserve and for the line
//   break's background reset (none is written). Every literal join leaves the console on a
//   black background (the mode switch, ESC[0m, ESC[2J in 07h), and the first SGR after a join
//   is itself placed with the reserve whenever its target background is a colour.
// - While the line limit is in force, cell writes, cursor moves and row-end clears must target
//   the canvas, and a cell write must not target the canvas's bottom-right cell (the cursor
//   would leave the canvas, or the screen would scroll). Without the line limit any cell of the
//   screen but (25, 80) may be written. Anything else throws std::invalid_argument; so does an
//   attribute with the blink bit, which no SGR of the stream's vocabulary can set. Each is a
//   fault of the scenes that made the operations, never of a picture: the picture rules
//   (stream/picture_rules.h) refuse, as an io::Error, every picture that would lead there.

namespace stream {
namespace {

constexpr std::string_view kBackgroundReset = "\x1b[40m";
// The reserve: room kept on a line whose background is a colour, so that a line break there
// can still write its background reset within the line limit.
constexpr int kReserve = static_cast<int>(kBackgroundReset.size());

std::string describe(Position p) {
  return "(" + std::to_string(p.row) + ", " + std::to_string(p.col) + ")";
}

int canvas_bottom(const Encoder& e) { return e.canvas_top + kAnchorDrop; }

void check_target(const Encoder& e, const Operation& op, const char* what) {
  const Position p = op.cell;
  if (p.row < 1 || p.row > console::kRows || p.col < 1 || p.col > console::kCols) {
    throw std::invalid_argument(std::string(what) + " on " + describe(p) + " lies outside the screen");
  }
  if (e.line_limit && (p.row < e.canvas_top || p.row > canvas_bottom(e))) {
    throw std::invalid_argument(std::string(what) + " on " + describe(p) +
                                " lies outside the canvas (rows " + std::to_string(e.canvas_top) +
                                "-" + std::to_string(canvas_bottom(e)) + ")");
  }
  if (op.kind == OpKind::cell_write) {
    const int last_row = e.line_limit ? canvas_bottom(e) : console::kRows;
    if (p.row == last_row && p.col == console::kCols) {
      throw std::invalid_argument("a character on " + describe(p) +
                                  " would move the cursor off the canvas; blank it with a row-end clear");
    }
  }
  if (op.kind != OpKind::cursor_move && console::blinks(op.attr)) {
    throw std::invalid_argument("attribute with the blink bit on " + describe(p) +
                                " cannot be set by the stream's SGR parameters");
  }
}

void write(Encoder& e, std::string_view bytes) {
  e.out += bytes;
  e.line_length += static_cast<int>(bytes.size());
}

// The line break: the cursor back on its own cell at the start of a fresh stream line, on a
// black background. The background reset comes first, so the CR LF never lands on a coloured
// row end; the ESC[A (before CR LF, or after it on the canvas's top row) keeps the cursor on
// its row without an LF on row 25; the column restore brings back its column.
void line_break(Encoder& e) {
  if (e.cursor.row < e.canvas_top || e.cursor.row > canvas_bottom(e)) {
    throw std::invalid_argument("a line break is needed with the cursor on " + describe(e.cursor) +
                                ", outside the canvas");
  }
  if (e.attr && !background_black(*e.attr)) {
    e.out += kBackgroundReset;
    e.attr = console::with_background(*e.attr, 0);
  }
  e.line_length = 0;
  if (e.cursor.row == e.canvas_top) {
    e.out += "\r\n";
    write(e, "\x1b[A");
  } else {
    e.out += "\x1b[A\r\n";
  }
  // The column restore always carries its number (ESC[1C, never ESC[C); column 1 needs none.
  if (e.cursor.col > 1) write(e, "\x1b[" + std::to_string(e.cursor.col - 1) + "C");
}

// The room check for a token of n bytes: a line break first when the token, plus the reserve
// where the background before or after it is a colour, would pass the line limit.
void make_room(Encoder& e, int n, bool coloured_background) {
  const int reserve = coloured_background ? kReserve : 0;
  if (e.line_limit && e.line_length + n + reserve > console::kLineLimit) line_break(e);
}

bool tracked_background_coloured(const Encoder& e) { return e.attr && !background_black(*e.attr); }

// A move token through the room check; a move leaves the tracked attribute as it is, so the
// background before and after it is the same.
void put_move(Encoder& e, const std::string& token) {
  make_room(e, static_cast<int>(token.size()), tracked_background_coloured(e));
  write(e, token);
}

// The move forms: the horizontal token, then the vertical one, each only for a distance that
// is not 0. Right and down drop the 1 of a one-step move; left and up keep it, so that a bare
// ESC[A belongs to line breaks alone. Each token takes its own room check.
void move_to(Encoder& e, Position target) {
  const int dc = target.col - e.cursor.col;
  if (dc > 0) {
    put_move(e, dc == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(dc) + "C");
  } else if (dc < 0) {
    put_move(e, "\x1b[" + std::to_string(-dc) + "D");
  }
  e.cursor.col = target.col;  // a line break before the vertical token restores this column
  const int dr = target.row - e.cursor.row;
  if (dr > 0) {
    put_move(e, dr == 1 ? std::string("\x1b[B") : "\x1b[" + std::to_string(dr) + "B");
  } else if (dr < 0) {
    put_move(e, "\x1b[" + std::to_string(-dr) + "A");
  }
  e.cursor.row = target.row;
}

// What a cell write and a row-end clear share, before their `payload` bytes (the character or
// ESC[K): the move, the SGR when the attribute changes, the payload's own room check, and the
// restoring SGR.
void prepare_cell(Encoder& e, Position target, std::uint8_t t, int payload) {
  move_to(e, target);
  if (!e.attr || *e.attr != t) {
    // The SGR is formed before its room check and written as formed, even where the line
    // break that check wrote has already done part of its work (ESC[30;40m after a reset).
    const Sgr sgr = form_sgr(e.attr, t);
    const std::string bytes = sgr.bytes();
    make_room(e, static_cast<int>(bytes.size()),
              tracked_background_coloured(e) || !background_black(t));
    write(e, bytes);
    e.attr = sgr.apply(e.attr);
  }
  make_room(e, payload, !background_black(t));
  // The restoring SGR: a line break's background reset (from either room check) has left the
  // console off the target. It follows that line break on its fresh line, so it is written at
  // once, without a room check.
  if (*e.attr != t) write(e, form_sgr(e.attr, t).bytes());
  e.attr = t;
}

// A cell write: the character moves the cursor on, and from column 80 to column 1 of the next
// row, where the next move starts.
void cell_write(Encoder& e, const Operation& op) {
  check_target(e, op, "a cell write");
  prepare_cell(e, op.cell, op.attr, 1);
  e.out += static_cast<char>(op.glyph);
  e.line_length += 1;
  if (e.cursor.col < console::kCols) {
    ++e.cursor.col;
  } else {
    e.cursor = Position{e.cursor.row + 1, 1};
  }
}

// A row-end clear: ESC[K blanks the cell and the rest of its row; the cursor stays.
void row_end_clear(Encoder& e, const Operation& op) {
  check_target(e, op, "a row-end clear");
  prepare_cell(e, op.cell, op.attr, 3);
  write(e, "\x1b[K");
}

// A literal join: fixed bytes between the phases, written as they stand. The cursor is where
// the join says it leaves it, the tracked attribute is unset (even after an ESC[0m in it), and
// a join that ends with the anchor sequence moves the canvas to end on the anchor's row.
void literal_join(Encoder& e, const Operation& op) {
  const std::string_view bytes = op.bytes;
  if (op.ends_with_anchor && !bytes.ends_with(kAnchorSequence)) {
    throw std::invalid_argument("a literal join said to end with the anchor sequence does not");
  }
  const Position p = op.cell;
  if (p.row < 1 || p.row > console::kRows || p.col < 1 || p.col > console::kCols) {
    throw std::invalid_argument("a literal join cannot leave the cursor on " + describe(p) +
                                ", outside the screen");
  }
  if (op.ends_with_anchor && (p.row < 1 + kAnchorDrop || p.col != 1)) {
    throw std::invalid_argument("the anchor sequence cannot leave the cursor on " + describe(p));
  }
  // A join takes no room check, but the stream line it finishes must still fit 69 bytes:
  // with other pictures or another seed, the pass before it can end close to the line limit
  // (a fault we mended: a join once pushed its line past 69).
  const std::size_t first_cr = bytes.find('\r');
  const auto on_this_line = static_cast<int>(first_cr == std::string_view::npos ? bytes.size() : first_cr);
  if (e.line_limit && e.line_length + on_this_line > console::kMaxLineBytes) line_break(e);
  e.out += bytes;
  const std::size_t lf = bytes.rfind('\n');
  if (lf == std::string_view::npos) {
    e.line_length += static_cast<int>(bytes.size());
  } else {
    e.line_length = static_cast<int>(bytes.size() - lf - 1);
  }
  e.cursor = op.cell;
  e.attr.reset();
  if (op.ends_with_anchor) e.canvas_top = op.cell.row - kAnchorDrop;
  e.line_limit = op.line_limit;
}

}  // namespace

void encode(Encoder& e, const Operation& op) {
  switch (op.kind) {
    case OpKind::cell_write:
      return cell_write(e, op);
    case OpKind::cursor_move:
      check_target(e, op, "a cursor move");
      return move_to(e, op.cell);
    case OpKind::row_end_clear:
      return row_end_clear(e, op);
    case OpKind::literal_join:
      return literal_join(e, op);
  }
}

std::string encode(std::span<const Operation> ops) {
  Encoder e;
  for (const Operation& op : ops) encode(e, op);
  return std::move(e.out);
}

}  // namespace stream
