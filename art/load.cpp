/*
 * Turns the bytes of an art file into a Picture by playing them on a model console and collecting
 * the non-blank cells. load_picture first turns away empty files, known foreign formats and UTF-8,
 * then plays the art with a ScrollWatch listening for the first scroll. A scroll is refused,
 * unless the options allow dropping it and no cell was written afterwards; then the bytes before
 * it are played again on a fresh console.
 */
#include "art/load.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "art/sauce.h"
#include "console/attribute.h"
#include "console/console.h"
#include "io/read_file.h"

namespace art {
namespace {

// What made the art scroll first, and whether anything was drawn after it.
struct ScrollWatch {
  // Points at the console being fed, so it is for use only while play_art runs.
  const console::Console* screen = nullptr;
  bool scrolled = false;
  bool by_last_cell = false;    // a character written at (25, 80), not a line feed on row 25
  console::Position at;         // where that character or line feed stood
  console::Cell last_cell{};    // what that character put in the last cell
  bool drawn_after = false;     // a cell was written after the scroll
  // Set while a cell write is the latest event; a cursor move or other event in between clears it.
  std::optional<console::Position> last_written;

  void on_event(const console::Event& e) {
    if (e.kind == console::EventKind::cell_changed) {
      if (scrolled) drawn_after = true;
      last_written = e.pos;
      // Read from the live screen at each write up to the first scroll, because the scroll then
      // moves the rows and the cell can no longer be found at this place.
      if (!scrolled) last_cell = console::cell_at(*screen, e.pos);
    }
    // From here on only the first scroll matters: other events, and later scrolls, leave `at` and
    // `by_last_cell` as they are.
    if (e.kind != console::EventKind::scrolled || scrolled) {
      if (e.kind != console::EventKind::cell_changed) last_written.reset();
      return;
    }
    scrolled = true;
    // A write at the last cell scrolls as the cursor moves on, straight after the write.
    by_last_cell = last_written == console::Position{console::kRows, console::kCols};
    at = by_last_cell ? *last_written : screen->cursor;
  }
};

constexpr std::string_view kFitHint = "ansintro build --fit leaves it out";

// Picks one of four messages by what scrolled and whether drawing went on. The --fit hint is added
// just where nothing was drawn afterwards, the case load_picture can mend by leaving out the
// scroll.
ArtError scroll_refusal(const ScrollWatch& w, const std::string& name) {
  const io::Place place{name, w.at.row, w.at.col};
  if (w.by_last_cell && !w.drawn_after) {
    return ArtError(place, "a character in the screen's last cell scrolls the screen, as the cursor moves on "
                           "below row " + std::to_string(console::kRows) + ", so the art's rows would move up",
                    "leave this cell empty, or save without the line end after it; " + std::string(kFitHint));
  }
  if (w.by_last_cell) {
    return ArtError(place, "a character in the screen's last cell scrolls the screen, as the cursor moves on "
                           "below row " + std::to_string(console::kRows) + ", so the art's rows would move up",
                    "leave this cell empty");
  }
  if (!w.drawn_after) {
    return ArtError(place, "the line feed at the end of the art scrolls the screen, as it stands on row " +
                               std::to_string(console::kRows) + ", so the art's rows would move up",
                    "remove the final line end (the last row needs none); " + std::string(kFitHint));
  }
  const std::string rows = std::to_string(console::kRows);
  return ArtError(place, "a line feed on row " + rows + " scrolls the screen, so the art's rows would move up: the art is "
                         "taller than the screen's " + rows + " rows",
                  "ansintro render shows it whole; an intro takes at most 23 of its rows");
}

struct Signature {
  std::string_view magic;
  std::string_view kind;
  std::string_view hint;
};

constexpr std::string_view kDrawHint = "draw the picture in an ANSI editor and save it as .ANS (CP437 text with ANSI colours)";
// The ELF magic is written as two literals because a hex escape takes in all the hex digits after
// it, and E is one.
constexpr std::array<Signature, 8> kSignatures{{
    {"\x89PNG\r\n\x1a\n", "a PNG image", kDrawHint},
    {"GIF87a", "a GIF image", kDrawHint},
    {"GIF89a", "a GIF image", kDrawHint},
    {"\xFF\xD8\xFF", "a JPEG image", kDrawHint},
    {"\x7F" "ELF", "an ELF program", kDrawHint},
    {"PK\x03\x04", "a ZIP archive", "unpack it (unzip) and name one of the .ANS files in it"},
    {"MZ", "an MZ executable (a DOS program)", "ansintro play or render shows a program; pictures are .ANS files"},
    {"%PDF-", "a PDF document", kDrawHint},
}};

const Signature* signature_of(std::span<const std::uint8_t> bytes) {
  for (const Signature& s : kSignatures) {
    // The length is tested first, so a file shorter than the magic is never read past its end. The
    // cast matters where char is signed: there the 89h in the table would be -119 and never equal
    // the byte 137.
    if (bytes.size() >= s.magic.size() &&
        std::equal(s.magic.begin(), s.magic.end(), bytes.begin(),
                   [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; }))
      return &s;
  }
  return nullptr;
}

// The file name as a shell word, quoted when it holds anything but plain name characters.
std::string shell_word(const std::string& name) {
  const bool plain = !name.empty() && name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                             "0123456789._/+-") == std::string::npos;
  if (plain) return name;
  std::string quoted = "'";
  // A quote cannot be escaped inside single quotes, so the word is closed, an escaped quote added
  // and the word reopened: it's becomes 'it'\''s'.
  for (char c : name) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// "art.ans" -> "art-cp437.ans": where the converted copy goes.
std::string converted_name(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  const std::size_t dot = name.find_last_of('.');
  // A dot before the last slash belongs to a directory: "v1.0/art" becomes "v1.0/art-cp437", not a
  // changed directory name.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + "-cp437";
  return name.substr(0, dot) + "-cp437" + name.substr(dot);
}

// The art read through the art console: the screen it leaves, what scrolled it first, and
// the offset of the byte that did (left at art.size() when nothing scrolled).
console::Console play_art(std::span<const std::uint8_t> art, ScrollWatch& watch, std::size_t& scroll_offset) {
  console::Console screen;
  screen.profile = console::Profile::art;
  watch.screen = &screen;
  screen.on_event = [&watch](const console::Event& e) { watch.on_event(e); };
  // One byte at a time, so that the byte that scrolled first is known.
  for (std::size_t i = 0; i < art.size(); ++i) {
    console::feed(screen, art.subspan(i, 1));
    // art.size() doubles as "not found yet", so the caller must pass it in; a real offset is
    // always smaller, and later scrolls do not overwrite it.
    if (watch.scrolled && scroll_offset == art.size()) scroll_offset = i;
  }
  // The callback refers to the caller's watch, so it must not travel with the returned console.
  screen.on_event = nullptr;
  return screen;
}

}  // namespace

std::string non_art_kind(std::span<const std::uint8_t> bytes) {
  const Signature* s = signature_of(bytes);
  return s ? std::string(s->kind) : std::string();
}

// One malformed sequence settles it as not UTF-8. Two full blocks DBh DBh fail at once: the first
// would lead a two-byte character, but the second is no continuation byte. Pure ASCII gives false
// too, as `several` is never set.
bool looks_like_utf8(std::span<const std::uint8_t> art) {
  bool several = false;
  for (std::size_t i = 0; i < art.size();) {
    const std::uint8_t b = art[i];
    std::size_t extra = 0;
    if (b < 0x80) {
      ++i;
      continue;
    }
    if (b >= 0xC2 && b <= 0xDF) extra = 1;
    else if (b >= 0xE0 && b <= 0xEF) extra = 2;
    else if (b >= 0xF0 && b <= 0xF4) extra = 3;
    else return false;
    // The last continuation byte would stand at i + extra; a sequence cut off by the end of the
    // art counts as not UTF-8.
    if (i + extra >= art.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k)
      if ((art[i + k] & 0xC0) != 0x80) return false;
    several = true;
    i += extra + 1;
  }
  return several;
}

Picture load_picture(std::span<const std::uint8_t> bytes, std::string name, const LoadOptions& options) {
  if (bytes.empty()) throw ArtError({name}, "empty file", "an intro's pictures are .ANS files of 80x25 ANSI art");
  if (const Signature* s = signature_of(bytes))
    throw ArtError({name}, std::string(s->kind) + ", not ANSI art", std::string(s->hint));
  SauceSplit split = split_sauce(bytes, name);
  // Tested after the split, so that the text of a SAUCE record has no say in it.
  if (looks_like_utf8(split.art)) {
    throw ArtError({name}, "saved as UTF-8, not in the CP437 of DOS art: each box or block glyph would read as two "
                           "or three wrong ones",
                   "convert it with: iconv -f UTF-8 -t CP437 " + shell_word(name) + " > " +
                       shell_word(converted_name(name)));
  }

  ScrollWatch watch;
  std::size_t scroll_offset = split.art.size();
  console::Console screen = play_art(split.art, watch, scroll_offset);
  if (watch.scrolled) {
    // Once a cell is written after the scroll, dropping the scroll would lose part of the drawing,
    // so the option does not help there.
    if (!options.drop_scrolling_line_ends || watch.drawn_after) throw scroll_refusal(watch, name);
    // Nothing was drawn after the first scroll: the screen as it stood just before it is the
    // picture the file means.
    ScrollWatch again;
    // Starts at the size of the shortened art, the "not found yet" value play_art expects.
    std::size_t unused = scroll_offset;
    screen = play_art(split.art.first(scroll_offset), again, unused);
    std::string change;
    if (watch.by_last_cell) {
      // The byte that scrolled also drew this character, and the replay stops before that byte, so
      // the cell is put back by hand. The array counts from 0, while cell_at takes rows and
      // columns from 1.
      screen.screen[console::kRows - 1][console::kCols - 1] = watch.last_cell;
      change = "the character in the screen's last cell (25, 80) scrolled the screen; kept it, left out the scroll";
    } else {
      change = "left out the final line end(s), which only scrolled the screen";
    }
    if (options.changes) options.changes->push_back(io::describe(io::Place{name}, change));
  }

  // `name` is moved from here, so messages that use it must come earlier.
  Picture picture{std::move(name), {}, std::move(split.sauce)};
  for (int row = 1; row <= console::kRows; ++row) {
    for (int col = 1; col <= console::kCols; ++col) {
      const console::Cell& cell = console::cell_at(screen, {row, col});
      if (!console::is_blank(cell.glyph, cell.attr)) picture.cells.push_back({row, col, cell.glyph, cell.attr});
    }
  }
  return picture;
}

Picture load_picture_file(const std::string& path, const LoadOptions& options) {
  return load_picture(io::read_file(path), path, options);
}

}  // namespace art
