/*
 * Turns frames into terminal escape sequences, sending only the cells that changed. The Painter
 * holds what the terminal is taken to show, its pen colours and its cursor, and the functions here
 * update it while they build the bytes. The caller therefore has to write every returned string,
 * in order, or the two drift apart. begin_sequence clears the screen and makes the next paint draw
 * all cells; later calls of paint send differences, and end_sequence hands the cursor back.
 */
#include "player/painter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "console/attribute.h"
#include "pc/cp437.h"
#include "pc/vga_palette.h"

namespace player {
namespace {

// The squared distance is enough because results are only compared with each other; the largest, 3
// * 255 * 255, fits an int easily.
int distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// The 6x6x6 cube and the grey ramp of the 256-colour palette (16-255); 0-15 differ between
// terminals, so they are not used.
std::uint32_t nearest_256(Rgb rgb) {
  constexpr std::array<int, 6> levels = {0, 95, 135, 175, 215, 255};
  const auto nearest_level = [&](int v) {
    int best = 0;
    for (int i = 1; i < 6; ++i) {
      // Strictly nearer, so a tie keeps the lower level: 115 is 20 away from both 95 and 135 and
      // stays at 95.
      if (std::abs(levels[i] - v) < std::abs(levels[best] - v)) best = i;
    }
    return best;
  };
  const int r = nearest_level(rgb.r), g = nearest_level(rgb.g), b = nearest_level(rgb.b);
  const Rgb cube{static_cast<std::uint8_t>(levels[r]), static_cast<std::uint8_t>(levels[g]),
                 static_cast<std::uint8_t>(levels[b])};
  // The cube is numbered with blue running fastest: levels 5, 2, 0, which are (255, 135, 0), give
  // 16 + 180 + 12 + 0 = 208.
  std::uint32_t best = static_cast<std::uint32_t>(16 + 36 * r + 6 * g + b);
  int best_distance = distance(rgb, cube);
  // A grey replaces the cube's colour only when strictly nearer. For (128, 128, 128) the cube
  // offers 135 three times, at distance 147, while grey 12 is exactly 128, so the result is 244.
  for (int i = 0; i < 24; ++i) {
    const auto v = static_cast<std::uint8_t>(8 + 10 * i);
    const int d = distance(rgb, {v, v, v});
    if (d < best_distance) {
      best_distance = d;
      best = static_cast<std::uint32_t>(232 + i);
    }
  }
  return best;
}

std::uint32_t nearest_16(Rgb rgb) {
  std::uint32_t best = 0;
  int best_distance = std::numeric_limits<int>::max();
  // The VGA's own sixteen colours are the reference for terminals that know only sixteen.
  for (std::uint32_t i = 0; i < pc::kVgaTextColours.size(); ++i) {
    const int d = distance(rgb, pc::kVgaTextColours[i]);
    if (d < best_distance) {
      best_distance = d;
      best = i;
    }
  }
  return best;
}

void append_number(std::string& out, std::uint32_t n) {
  // Room for the ten digits of the largest 32-bit value and the terminating zero.
  char digits[12];
  const int length = std::snprintf(digits, sizeof digits, "%u", n);
  out.append(digits, static_cast<std::size_t>(length));
}

// One SGR parameter group for a foreground or background colour.
void append_colour(std::string& out, ColorMode mode, std::uint32_t colour, bool background) {
  // Only the parameters are added, without the opening ESC [ or the closing m, so that paint can
  // put both colours into one sequence.
  switch (mode) {
    case ColorMode::truecolor:
      out += background ? "48;2;" : "38;2;";
      append_number(out, colour >> 16);
      out += ';';
      append_number(out, (colour >> 8) & 0xFF);
      out += ';';
      append_number(out, colour & 0xFF);
      break;
    case ColorMode::palette256:
      out += background ? "48;5;" : "38;5;";
      append_number(out, colour);
      break;
    case ColorMode::palette16: {
      const auto ansi = static_cast<std::uint32_t>(console::ansi_index_of_colour(static_cast<int>(colour)));
      // VGA and ANSI order their colours differently (1 is blue on the VGA, red in ANSI), hence
      // the conversion above; colours from 8 up take the bright codes, which start at 90 and 100.
      const std::uint32_t base = colour >= 8 ? (background ? 100u : 90u) : (background ? 40u : 30u);
      append_number(out, base + ansi);
      break;
    }
  }
}

// Terminal positions count from 1, frame indices from 0; callers add the 1.
void append_cursor_position(std::string& out, int row, int col) {
  out += "\x1b[";
  append_number(out, static_cast<std::uint32_t>(row));
  out += ';';
  append_number(out, static_cast<std::uint32_t>(col));
  out += 'H';
}

bool shows_caption(const Painter& painter) { return painter.caption_below && !painter.caption.empty(); }

// The first `columns` characters of UTF-8 text, each one column wide.
std::string first_columns(const std::string& text, int columns) {
  std::size_t end = 0;
  for (int taken = 0; end < text.size(); ++end) {
    // Continuation bytes (10xxxxxx) aren't counted, so the cut falls before a character's first
    // byte and never inside one. With one column, the bytes C3 A9 21 stop at index 2 and keep the
    // whole C3 A9.
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && taken++ == columns) break;
  }
  return text.substr(0, end);
}

}  // namespace

ColorMode color_mode_from_environment(const char* colorterm, const char* term) {
  // COLORTERM is looked at first, so it wins over a TERM that names fewer colours; a null pointer
  // counts as unset.
  if (colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
    return ColorMode::truecolor;
  }
  if (term && std::strstr(term, "256color")) return ColorMode::palette256;
  return ColorMode::palette16;
}

std::optional<ColorMode> parse_color_mode(std::string_view name) {
  if (name == "truecolor" || name == "24bit") return ColorMode::truecolor;
  if (name == "256") return ColorMode::palette256;
  if (name == "16") return ColorMode::palette16;
  return std::nullopt;
}

std::uint32_t terminal_colour(ColorMode mode, Rgb rgb) {
  switch (mode) {
    case ColorMode::truecolor:
      return (std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b;
    case ColorMode::palette256:
      return nearest_256(rgb);
    case ColorMode::palette16:
      return nearest_16(rgb);
  }
  return 0;
}

std::string begin_sequence(Painter& painter) {
  painter.shown_known = false;
  // After the attribute reset the terminal draws in its default colours, which have no number
  // here, so the pens are unknown and the first cell sends both.
  painter.pen_fg.reset();
  painter.pen_bg.reset();
  painter.cursor = console::Position{1, 1};
  std::string out(kStartDrawing);
  if (shows_caption(painter)) {
    append_cursor_position(out, console::kRows + 1, 1);
    out += first_columns(painter.caption, console::kCols);
    // The caption has moved the cursor off the home position, so the first cell must send its own.
    painter.cursor.reset();
  }
  return out;
}

std::string paint(Painter& painter, const Frame& frame) {
  std::string out;
  for (int row = 0; row < console::kRows; ++row) {
    for (int col = 0; col < console::kCols; ++col) {
      const FrameCell& cell = frame[row][col];
      // Colours are compared as the terminal is told them, so two RGB values that map to the same
      // palette entry don't cause a cell to be sent again.
      const Painter::Shown want{cell.glyph, terminal_colour(painter.mode, cell.fg),
                                terminal_colour(painter.mode, cell.bg)};
      Painter::Shown& shown = painter.shown[row][col];
      if (painter.shown_known && shown == want) continue;

      const console::Position at{row + 1, col + 1};
      // An empty cursor differs from every position, so an unknown one is always sent; a run of
      // changed neighbours needs it only once.
      if (painter.cursor != at) append_cursor_position(out, at.row, at.col);
      const bool new_fg = painter.pen_fg != want.fg, new_bg = painter.pen_bg != want.bg;
      if (new_fg || new_bg) {
        out += "\x1b[";
        if (new_fg) append_colour(out, painter.mode, want.fg, false);
        if (new_fg && new_bg) out += ';';
        if (new_bg) append_colour(out, painter.mode, want.bg, true);
        out += 'm';
        painter.pen_fg = want.fg;
        painter.pen_bg = want.bg;
      }
      pc::append_utf8(out, pc::unicode_of_cp437(want.glyph));
      shown = want;
      // After the last column terminals differ (most hold the cursor there until the next
      // character), so the position is sent again for the next cell.
      if (col + 1 < console::kCols) {
        painter.cursor = console::Position{row + 1, col + 2};
      } else {
        painter.cursor.reset();
      }
    }
  }
  painter.shown_known = true;
  return out;
}

std::string caption_on_last_row(Painter& painter) {
  std::string out = "\x1b[0m";
  // The reset also comes before the erase below because many terminals fill an erased line with
  // the background in force.
  painter.pen_fg.reset();
  painter.pen_bg.reset();
  append_cursor_position(out, console::kRows, 1);
  out += "\x1b[2K";
  out += first_columns(painter.caption, console::kCols);
  painter.cursor.reset();
  // No colour the terminal is told is above 0xFFFFFF, so every cell of the row is sent again.
  constexpr std::uint32_t kNoColour = 0xFFFFFFFF;
  painter.shown[console::kRows - 1].fill(Painter::Shown{0, kNoColour, kNoColour});
  return out;
}

std::string end_sequence(Painter& painter, console::Position cursor) {
  std::string out = "\x1b[0m";
  painter.pen_fg.reset();
  painter.pen_bg.reset();
  if (cursor.row > console::kRows) {
    // Below the screen: a new line from the last row, which scrolls a terminal of 25 rows
    // and steps down on a taller one.
    append_cursor_position(out, shows_caption(painter) ? console::kRows + 1 : console::kRows, 1);
    out += "\r\n";
    // Whether the terminal scrolled depends on its height, so the cursor's row is unknown. After a
    // scroll the picture no longer stands where shown has it, and drawing on needs begin_sequence
    // first.
    painter.cursor.reset();
  } else {
    append_cursor_position(out, cursor.row, cursor.col);
    painter.cursor = cursor;
  }
  // The cursor is made visible last, once it stands in its final place.
  out += "\x1b[?25h";
  return out;
}

}  // namespace player
