#include "render/ansimation.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "art/sauce.h"
#include "console/console.h"
#include "console/parser.h"
#include "console/stream_rules.h"
#include "console/vt_console.h"
#include "io/number_text.h"
#include "stream/sgr.h"

// How the file is formed. The program's output is fed to the DOS console model one step at a
// time (a token of the console's parser: a character, a control byte, or a whole escape
// sequence), and each step that changes the
// screen, the cursor or the colour is sent on to two readers of the file so far: a VT-style
// terminal, and a DOS-style viewer. The step's own bytes are sent as they stand when they are
// among those every terminal reads alike and both readers then show what the DOS console shows. Otherwise the
// file positions the cursor before the step, after it, or both (a pending wrap in column 80, a
// screen clear that does not home), and as a last resort repaints the cells that differ. Steps
// that change nothing on the DOS console are left out, and so are all bytes a terminal would act
// on in other ways: nothing the program writes reaches the file except through these checks.

namespace render {
namespace {

using console::Cell;
using console::Position;
using console::VtConsole;

// A start every terminal takes alike: default colours, a clear screen, the cursor home: the
// screen the program's mode set leaves.
constexpr std::string_view kStart = "\x1b[0m\x1b[2J\x1b[H";

std::string number(int n) { return std::to_string(n); }

// Whether a step's bytes may go into the file as they stand: characters, CR, LF, and the CSI
// sequences a DOS console acts on, with nothing but digits and ';' in their parameters and, in
// SGR, only the parameters both consoles read alike.
bool passes_as_is(const console::Token& token) {
  switch (token.kind) {
    case console::TokenKind::character:
      return token.byte != console::kDeleteGlyph;
    case console::TokenKind::control:
      return token.byte == '\r' || token.byte == '\n';
    case console::TokenKind::csi:
      break;
    default:
      return false;
  }
  const console::CsiParameters& p = *token.parameters;
  if (p.bad_byte || p.overflow) return false;
  auto value = [&p](int i) { return p.values[i] == console::CsiParameters::kEmpty ? 0 : p.values[i]; };
  switch (token.byte) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
      return p.count <= 1;
    case 'J':
      return p.count == 1 && value(0) == 2;
    case 'K':
      return p.count == 0 || (p.count == 1 && value(0) == 0);
    case 'm':
      for (int i = 0; i < p.count; ++i) {
        const int v = value(i);
        if (!(v == 0 || v == 1 || v == 5 || (v >= 30 && v <= 37) || (v >= 40 && v <= 47))) return false;
      }
      return true;
    default:
      return false;
  }
}

// A relative move by n rows or columns: ESC[nB or ESC[nA, say; nothing for 0.
std::string relative(int n, char forward, char back) {
  if (n == 0) return {};
  const int size = n < 0 ? -n : n;
  return "\x1b[" + (size == 1 ? std::string() : number(size)) + (n < 0 ? back : forward);
}

// The two ways the file is read: a VT-style terminal, and a DOS-style ANSI viewer or BBS client
// (the DOS console with cursor positions: the art profile). Every step must give both the DOS
// console's screen.
struct Readers {
  VtConsole vt;
  console::Console dos = console::make_console(console::Profile::art);
};

void feed(Readers& readers, std::string_view bytes) {
  console::feed(readers.vt, bytes);
  console::feed(readers.dos, bytes);
}

Readers fed(const Readers& readers, std::string_view bytes) {
  Readers trial = readers;
  feed(trial, bytes);
  return trial;
}

// The shortest bytes we know that bring both readers' cursors to `to`: a cursor position, or
// relative moves, or CR and then LFs or moves. Where the readers' cursors stand apart (a wrap
// pending on the terminal, an LF that an art viewer took to column 1) only a cursor position
// serves both.
std::string move_to(const Readers& readers, Position to) {
  const VtConsole& vt = readers.vt;
  const bool together = !vt.pending_wrap && vt.cursor == readers.dos.cursor;
  if (together && vt.cursor == to) return {};
  std::string best = "\x1b[";
  if (to != Position{1, 1}) best += number(to.row) + (to.col == 1 ? "" : ";" + number(to.col));
  best += 'H';
  if (!together) return best;
  auto consider = [&best](std::string bytes) {
    if (bytes.size() < best.size()) best = std::move(bytes);
  };
  const int down = to.row - vt.cursor.row;
  // LF goes down without scrolling here, as the row below exists.
  const std::string vertical = down > 0 && down <= 3 ? std::string(static_cast<std::size_t>(down), '\n')
                                                     : relative(down, 'B', 'A');
  consider("\r" + vertical + relative(to.col - 1, 'C', 'D'));
  consider(relative(down, 'B', 'A') + relative(to.col - vt.cursor.col, 'C', 'D'));
  return best;
}

// The shortest SGR we form that turns attribute `from` into `to`, the encoder's own forming.
std::string sgr_to(std::uint8_t from, std::uint8_t to) {
  if (from == to) return {};
  return stream::shortest_sgr(from, to).bytes();
}

bool same_screen(const console::Screen& a, const console::Screen& b) {
  for (int row = 0; row < console::kRows; ++row)
    for (int col = 0; col < console::kCols; ++col)
      if (!console::looks_same(a[row][col], b[row][col])) return false;
  return true;
}

// Whether both readers now show what the DOS console does, and the terminal got there without an
// act whose outcome differs between terminals (`base`: the readers before the bytes tried).
bool agrees(const Readers& readers, const Readers& base, const console::Console& truth) {
  const VtConsole& vt = readers.vt;
  if (vt.unsure != base.vt.unsure || vt.foreign != base.vt.foreign) return false;
  if (vt.attr != truth.attr || !console::same_cursor(vt, truth.cursor)) return false;
  if (readers.dos.attr != truth.attr || readers.dos.cursor != truth.cursor) return false;
  return same_screen(vt.screen, truth.screen) && same_screen(readers.dos.screen, truth.screen);
}

// After the readers have taken some bytes: the colour and cursor the DOS console has.
std::string settle(const Readers& readers, const console::Console& truth) {
  std::string out = sgr_to(readers.vt.attr, truth.attr);
  if (!console::same_cursor(readers.vt, truth.cursor) || readers.dos.cursor != truth.cursor)
    out += move_to(readers, truth.cursor);
  return out;
}

std::string offset_text(std::size_t offset) { return "byte " + std::to_string(offset); }

// Every cell that differs, written again, then the colour and cursor. Row 25 column 80 cannot be
// written without a DOS-style scroll, but the DOS console only ever shows a blank there, which
// ESC[K paints.
std::string repaint(const Readers& start, const console::Console& truth, std::size_t offset) {
  Readers readers = start;
  std::string out;
  for (int row = 1; row <= console::kRows; ++row)
    for (int col = 1; col <= console::kCols; ++col) {
      const Cell want = truth.screen[row - 1][col - 1];
      if (console::looks_same(readers.vt.screen[row - 1][col - 1], want) &&
          console::looks_same(readers.dos.screen[row - 1][col - 1], want))
        continue;
      const bool corner = row == console::kRows && col == console::kCols;
      if (want.glyph < console::kFirstGlyph || want.glyph == console::kDeleteGlyph ||
          (corner && !console::looks_same(want, Cell{console::kSpace, want.attr})))
        throw AnsimationError("output " + offset_text(offset) + ": the DOS console shows glyph " + io::hex_byte(want.glyph) +
                              (corner ? " in row " + std::to_string(console::kRows) + " column " + std::to_string(console::kCols) +
                                           ", which no reader can be sent without a scroll"
                                      : ", which a VT-style terminal takes as a control byte and does not show"));
      const bool in_place = console::same_cursor(readers.vt, {row, col}) && readers.dos.cursor == Position{row, col};
      std::string piece = in_place ? std::string() : move_to(readers, {row, col});
      piece += sgr_to(readers.vt.attr, want.attr);
      piece += corner ? std::string("\x1b[K") : std::string(1, static_cast<char>(want.glyph));
      feed(readers, piece);
      out += piece;
    }
  const std::string last = settle(readers, truth);
  return out + last;
}

// The bytes that give both readers the DOS console's state after `step`.
std::string translate(const Readers& readers, const console::Console& truth, const console::Token& token,
                      std::span<const std::uint8_t> step, Position cursor_before, bool scrolled) {
  const std::size_t offset = token.offset;
  std::string best;
  bool found = false;
  auto attempt = [&](const std::string& bytes) {
    if (agrees(fed(readers, bytes), readers, truth) && (!found || bytes.size() < best.size())) {
      best = bytes;
      found = true;
    }
  };
  auto then_settle = [&](const std::string& bytes) { return bytes + settle(fed(readers, bytes), truth); };
  if (passes_as_is(token)) {
    const std::string own(step.begin(), step.end());
    attempt(own);
    if (found) return best;
    const std::string placed = move_to(readers, cursor_before) + own;
    attempt(placed);
    attempt(then_settle(own));
    attempt(then_settle(placed));
    // The DOS console scrolls as soon as row 25 column 80 is written; a terminal waits for the
    // next character. Both readers scroll alike on an LF on row 25, and the character then goes
    // to row 24.
    if (scrolled && token.kind == console::TokenKind::character &&
        cursor_before == Position{console::kRows, console::kCols})
      attempt(then_settle(move_to(readers, {console::kRows, 1}) + "\n" +
                          move_to(fed(readers, move_to(readers, {console::kRows, 1}) + "\n"),
                                  {console::kRows - 1, console::kCols}) +
                          own));
  }
  // A step that only moves the cursor or sets the colour: our own move or SGR in its place.
  attempt(settle(readers, truth));
  if (found) return best;
  const std::string painted = repaint(readers, truth, offset);
  if (!agrees(fed(readers, painted), readers, truth))
    throw AnsimationError("output " + offset_text(offset) + ": the readers cannot be brought to the same screen");
  return painted;
}

// Takes the output token by token: each goes to the DOS console, and what it changes into the file.
struct Former : console::TokenListener {
  Former(std::span<const std::uint8_t> bytes, const console::Parser& output_parser, const AnsimationStep& step,
         const std::function<void(std::span<const std::uint8_t>)>& file_sink)
      : output(bytes), parser(output_parser), on_step(step), sink(file_sink) {
    feed(readers, kStart);
    file = kStart;
    dos.on_event = [this](const console::Event& event) {
      changed = true;
      scrolled |= event.kind == console::EventKind::scrolled;
    };
  }

  void on_token(const console::Token& token) override {
    if (token.kind == console::TokenKind::end_mark) return;  // a '$' inside a sequence, which goes on
    // The parser has counted the token's last byte; a cut-off sequence ends before the byte that
    // cut it, which follows as a token of its own.
    const std::size_t end = token.kind == console::TokenKind::abandoned ? parser.offset - 1 : parser.offset;
    const Position cursor_before = dos.cursor;
    const std::uint8_t attr_before = dos.attr;
    changed = scrolled = false;
    console::take_token(dos, token);
    if (changed || dos.attr != attr_before) {
      const std::string bytes =
          translate(readers, dos, token, output.subspan(token.offset, end - token.offset), cursor_before, scrolled);
      feed(readers, bytes);
      file += bytes;
      if (file.size() >= kSendBytes) send();
    }
    if (on_step) on_step(end, sent + file.size());
  }

  // The file formed so far, to the sink.
  void send() {
    sink(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
    sent += file.size();
    file.clear();
  }

  std::span<const std::uint8_t> output;
  const console::Parser& parser;
  const AnsimationStep& on_step;
  const std::function<void(std::span<const std::uint8_t>)>& sink;
  console::Console dos = console::make_console(console::Profile::lenient);  // as the player shows the run
  Readers readers;
  static constexpr std::size_t kSendBytes = 1 << 16;
  std::string file;        // formed and not yet sent
  std::size_t sent = 0;    // bytes the sink has had
  bool changed = false, scrolled = false;
};

}  // namespace

void write_ansimation(std::span<const std::uint8_t> output, art::Sauce sauce,
                      const std::function<void(std::span<const std::uint8_t>)>& sink, const AnsimationStep& on_step) {
  console::Parser parser;
  Former former(output, parser, on_step, sink);
  console::parse(parser, output, former);
  console::finish(parser, former);  // an unfinished sequence at the end changes nothing
  former.send();

  sauce.file_size = static_cast<std::uint32_t>(former.sent);
  sauce.data_type = 1;  // character art
  sauce.file_type = 1;  // ANSi
  sauce.tinfo1 = console::kCols;
  sauce.tinfo2 = console::kRows;
  sauce.flags = 0;
  sauce.font = "IBM VGA";
  sink(art::sauce_trailer(sauce));
}

std::vector<std::uint8_t> form_ansimation(std::span<const std::uint8_t> output, art::Sauce sauce,
                                          const AnsimationStep& on_step) {
  std::vector<std::uint8_t> bytes;
  write_ansimation(
      output, std::move(sauce),
      [&bytes](std::span<const std::uint8_t> part) { bytes.insert(bytes.end(), part.begin(), part.end()); }, on_step);
  return bytes;
}

art::Sauce ansimation_sauce(std::span<const art::Sauce> pictures) {
  art::Sauce sauce;
  if (pictures.empty()) return sauce;
  sauce.title = pictures.front().title;
  sauce.author = pictures.front().author;
  sauce.group = pictures.front().group;
  for (const art::Sauce& picture : pictures) sauce.date = std::max(sauce.date, picture.date);
  return sauce;
}

}  // namespace render
