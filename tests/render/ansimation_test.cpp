// The ANSImation: the run's screen stream as an ANSI art file. Fed to the VT-style terminal
// model, and `cat` into a real terminal (a tmux pane), it shows at every step what the DOS
// console model shows for the output so far.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "art/load.h"
#include "art/sauce.h"
#include "console/console.h"
#include "console/vt_console.h"
#include "io/read_file.h"
#include "pc/cp437.h"
#include "render/ansimation.h"
#include "tests/support/shell.h"
#include "timeline/record.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

struct Step {
  std::size_t output_bytes, file_bytes;
};

struct Formed {
  std::vector<std::uint8_t> file;
  std::vector<Step> steps;
  std::size_t art_size = 0;  // bytes before the SUB
};

Formed form(const std::vector<std::uint8_t>& output) {
  Formed f;
  f.file = render::form_ansimation(output, art::Sauce{},
                                   [&f](std::size_t out, std::size_t file) { f.steps.push_back({out, file}); });
  f.art_size = art::split_sauce(f.file, "intro.ans").art.size();
  return f;
}

// The first difference between what the terminal shows and what the DOS console shows.
std::string difference(const console::VtConsole& vt, const console::Console& dos) {
  for (int row = 0; row < console::kRows; ++row)
    for (int col = 0; col < console::kCols; ++col)
      if (!console::looks_same(vt.screen[row][col], dos.screen[row][col])) {
        char text[96];
        std::snprintf(text, sizeof text, "cell (%d, %d): terminal %02Xh in %02Xh, DOS %02Xh in %02Xh", row + 1, col + 1,
                      vt.screen[row][col].glyph, vt.screen[row][col].attr, dos.screen[row][col].glyph,
                      dos.screen[row][col].attr);
        return text;
      }
  if (!console::same_cursor(vt, dos.cursor))
    return "cursor: terminal (" + std::to_string(vt.cursor.row) + ", " + std::to_string(vt.cursor.col) +
           (vt.pending_wrap ? ") wrap pending" : ")") + ", DOS (" + std::to_string(dos.cursor.row) + ", " +
           std::to_string(dos.cursor.col) + ")";
  if (vt.attr != dos.attr) return "colour: terminal " + std::to_string(vt.attr) + ", DOS " + std::to_string(dos.attr);
  return {};
}

// Feeds the output to the DOS console, and the file to the terminal model and to a DOS-style
// reader (the art profile: a DOS console that takes cursor positions), step by step: all three
// show the same at every step, and the terminal meets nothing foreign or unsure.
testing::AssertionResult same_at_every_step(const std::vector<std::uint8_t>& output, const Formed& f) {
  console::Console dos = console::make_console(console::Profile::lenient);
  console::Console reader = console::make_console(console::Profile::art);
  console::VtConsole vt;
  std::size_t fed_out = 0, fed_file = 0;
  for (const Step& s : f.steps) {
    console::feed(dos, std::span(output).subspan(fed_out, s.output_bytes - fed_out));
    console::feed(vt, std::span(f.file).subspan(fed_file, s.file_bytes - fed_file));
    console::feed(reader, std::span(f.file).subspan(fed_file, s.file_bytes - fed_file));
    fed_out = s.output_bytes;
    fed_file = s.file_bytes;
    if (const std::string d = difference(vt, dos); !d.empty())
      return testing::AssertionFailure() << "after " << s.output_bytes << " output bytes: " << d;
    bool same = reader.cursor == dos.cursor && reader.attr == dos.attr;
    for (int row = 0; row < console::kRows; ++row)
      for (int col = 0; col < console::kCols; ++col) same &= console::looks_same(reader.screen[row][col], dos.screen[row][col]);
    if (!same)
      return testing::AssertionFailure() << "after " << s.output_bytes << " output bytes: the DOS-style reader differs";
  }
  if (fed_out != output.size() || fed_file != f.art_size)
    return testing::AssertionFailure() << "steps end at output " << fed_out << " and file " << fed_file;
  if (vt.foreign != 0 || vt.unsure != 0)
    return testing::AssertionFailure() << vt.foreign << " foreign and " << vt.unsure << " unsure acts";
  return testing::AssertionSuccess();
}

// Only what the writer forms: glyph bytes (not DEL), CR, LF, and CSI sequences of digits and
// ';' ending in a cursor move, position, erase or SGR.
testing::AssertionResult only_formed_bytes(std::span<const std::uint8_t> art) {
  for (std::size_t i = 0; i < art.size(); ++i) {
    const std::uint8_t b = art[i];
    if (b == '\r' || b == '\n' || (b >= 0x20 && b != 0x7F)) continue;
    if (b != 0x1B || i + 1 >= art.size() || art[i + 1] != '[')
      return testing::AssertionFailure() << "byte " << int(b) << " at " << i;
    std::size_t j = i + 2;
    while (j < art.size() && ((art[j] >= '0' && art[j] <= '9') || art[j] == ';')) ++j;
    if (j >= art.size() || std::string_view("ABCDHJKm").find(static_cast<char>(art[j])) == std::string_view::npos)
      return testing::AssertionFailure() << "sequence at " << i;
    i = j;
  }
  return testing::AssertionSuccess();
}

const std::string kStart = "\x1b[0m\x1b[2J\x1b[H";

// Each place where the two consoles part, in a small output of its own.
TEST(Ansimation, EachDifferenceOfTheConsolesGivesTheSameScreens) {
  struct Case {
    const char* what;
    std::string output;
    bool own_bytes;  // the file's art is the output itself, after the start
  };
  const std::string to_80 = "\x1b[78Cab";  // writes columns 79 and 80 of row 1
  const Case cases[] = {
      {"the stream's own moves", "\x1b[2J\x1b[0;1;36mHi\x1b[5C\x1b[2Bthere\r\n\x1b[3Aup\x1b[K\x1b[0m", true},
      {"column 80, then a character wraps alike", to_80 + "c\x1b[1;31md", true},
      {"column 80, then CR LF", to_80 + "\r\nc", false},
      {"column 80, then up", "\n" + to_80 + "\x1b[Ax", false},
      {"column 80, then back", to_80 + "\x1b[3Dx", false},
      {"column 80, then erase", "\x1b[0;44m" + to_80 + "\x1b[K", false},
      {"a whole row, then LF", std::string(80, '=') + "\nx", false},
      {"ESC[2J homes the DOS cursor", "\x1b[5B\x1b[5Cx\x1b[2Jy", false},
      {"row 25 column 80 scrolls at once", "top\x1b[24B\x1b[70C" + to_80 + "c", false},
      {"LF in column 1 and on row 25 scrolls alike", "\x1b[24B\n\nbottom", true},
      {"LF elsewhere starts a line at column 1 in art viewers", "top\x1b[24B\n\nbottom\n", false},
      {"moves clamp at the edges alike", "\x1b[99A\x1b[99Dx\x1b[99B\x1b[99Cy", false},
      {"a program's positions, erases, colours and modes",
       "\x1b[12;40Hhere\x1b[s\x1b[1;1H\x1b[5;44mtop\x1b[u\x1b[25mback\x1b[1K\x1b[7;32mrev\x1b[0;1;5mB\x1b[0m"
       "\x1b[3;3H\x1b[J\x1b[2;9f\x1b[2K\x1b[=7l\x1b[5;70H0123456789abc\x1b[=7h\x1b[6nend\x1b[1J", false},
      {"hostile bytes and sequences are left out",
       "\x07\x1b]0;title\x07\x1b[?25l\x1b[5;31mred\x1b[6n\x1b[1;1H\x1b" "c\t\x08x\x1b[38;5;9my\x1b[2K\x1b[3\x85", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> output = bytes_of(c.output);
    const Formed f = form(output);
    EXPECT_TRUE(same_at_every_step(output, f));
    const std::span<const std::uint8_t> art = std::span(f.file).first(f.art_size);
    EXPECT_TRUE(only_formed_bytes(art));
    if (c.own_bytes) {
      EXPECT_EQ(std::string(art.begin(), art.end()), kStart + c.output);
    }
  }
}

// A program that places its text with ESC[row;colH: a terminal and an art viewer show it there.
TEST(Ansimation, AProgramsTextStandsWhereItsCursorPositionPutIt) {
  const std::vector<std::uint8_t> output = bytes_of("\x1b[12;40HHello\x1b[1;1H\x1b[5mtop");
  const Formed f = form(output);
  console::VtConsole vt;
  console::Console reader = console::make_console(console::Profile::art);
  console::feed(vt, std::span(f.file).first(f.art_size));
  console::feed(reader, std::span(f.file).first(f.art_size));
  for (const console::Screen* screen : {&vt.screen, &reader.screen}) {
    EXPECT_EQ((*screen)[11][39], (console::Cell{'H', 0x07}));
    EXPECT_EQ((*screen)[11][43], (console::Cell{'o', 0x07}));
    EXPECT_EQ((*screen)[0][0], (console::Cell{'t', 0x87}));
  }
}

// A long output's file leaves in pieces as it is formed, and the pieces are the whole file.
TEST(Ansimation, ALongFileIsSentInPiecesAsItIsFormed) {
  std::string text;
  for (int i = 0; i < 2000; ++i)
    text += "\x1b[" + std::to_string(i % 25 + 1) + ";" + std::to_string(i % 41 + 1) + "H" + std::string(40, static_cast<char>('A' + i % 26));
  const std::vector<std::uint8_t> output = bytes_of(text);
  std::vector<std::size_t> pieces;
  std::vector<std::uint8_t> sent;
  render::write_ansimation(output, art::Sauce{}, [&](std::span<const std::uint8_t> piece) {
    pieces.push_back(piece.size());
    sent.insert(sent.end(), piece.begin(), piece.end());
  });
  // The last piece is the SUB and SAUCE, whose size counts the pieces before it.
  const art::SauceSplit split = art::split_sauce(sent, "long.ans");
  ASSERT_TRUE(split.sauce.has_value());
  EXPECT_EQ(split.sauce->file_size, split.art.size());
  EXPECT_EQ(split.art.size() + pieces.back(), sent.size());
  ASSERT_GE(pieces.size(), 3u);
  for (std::size_t i = 0; i + 2 < pieces.size(); ++i) EXPECT_LT(pieces[i], std::size_t{1} << 17) << i;
}

TEST(Ansimation, AGlyphNoTerminalShowsIsRefused) {
  try {
    render::form_ansimation(bytes_of("ab\x7f"), art::Sauce{});
    ADD_FAILURE() << "7Fh was let through";
  } catch (const render::AnsimationError& e) {
    EXPECT_STREQ(e.what(),
                 "output byte 2: the DOS console shows glyph 7Fh, which a VT-style terminal takes as a control "
                 "byte and does not show");
  }
}

const std::string kIntro = std::string(ANSINTRO_BINARY_DIR) + "/INTRO.EXE";

const timeline::Recording& intro_run() {
  static const timeline::Recording recording = timeline::record(io::read_file(kIntro), "INTRO.EXE", {});
  return recording;
}

// The whole intro, step by step; the file keeps the stream's bytes but for a few fixes, and
// ends in a SAUCE record that our loader reads.
TEST(Ansimation, TheIntroShowsTheSameAtEveryStepAndCarriesSauce) {
  const std::vector<std::uint8_t>& output = intro_run().output;
  art::Sauce pictures[2];
  pictures[0].title = pictures[0].author = "Kiln";
  pictures[0].group = "QeX";
  pictures[0].date = "19940611";
  pictures[1].title = "Cinder BBS";
  pictures[1].author = "Someone";
  pictures[1].date = "19940612";
  const art::Sauce sauce = render::ansimation_sauce(pictures);
  EXPECT_EQ(sauce.title, "Kiln");
  EXPECT_EQ(sauce.group, "QeX");
  EXPECT_EQ(sauce.date, "19940612");  // the latest

  Formed f = form(output);
  f.file = render::form_ansimation(output, sauce);  // the same art, with this SAUCE
  EXPECT_TRUE(same_at_every_step(output, f));
  EXPECT_TRUE(only_formed_bytes(std::span(f.file).first(f.art_size)));
  EXPECT_LT(f.art_size, output.size() + output.size() / 100) << "the stream's own bytes are not kept";

  // Our art loader takes the file: its SAUCE, and the screen it ends on, the credit alone.
  const art::Picture picture = art::load_picture(f.file, "intro.ans");
  const std::optional<art::Sauce>& loaded = picture.sauce;
  ASSERT_TRUE(loaded.has_value());
  console::Console dos = console::make_console(console::Profile::lenient);
  console::feed(dos, output);
  std::size_t shown = 0;
  for (const art::PictureCell& cell : picture.cells) {
    EXPECT_EQ(cell.row, 2);
    const console::Cell want = dos.screen[cell.row - 1][cell.col - 1];
    EXPECT_EQ((console::Cell{cell.glyph, cell.attr}), want) << cell.row << "," << cell.col;
    shown += want.glyph != ' ';
  }
  EXPECT_GT(shown, 20u);
  const art::SauceSplit split = art::split_sauce(f.file, "intro.ans");
  ASSERT_TRUE(split.sauce.has_value());
  EXPECT_EQ(split.art.size(), f.art_size);
  EXPECT_EQ(loaded->file_size, f.art_size);
  EXPECT_EQ(loaded->title, "Kiln");
  EXPECT_EQ(loaded->author, "Kiln");
  EXPECT_EQ(loaded->group, "QeX");
  EXPECT_EQ(loaded->date, "19940612");
  EXPECT_EQ(loaded->data_type, 1);
  EXPECT_EQ(loaded->file_type, 1);
  EXPECT_EQ(loaded->tinfo1, 80);
  EXPECT_EQ(loaded->tinfo2, 25);
  EXPECT_EQ(loaded->font, "IBM VGA");
  EXPECT_EQ(f.file.size(), f.art_size + 1 + art::kSauceRecordSize);  // SUB, record, no comments
}

TEST(Ansimation, SauceCommentsTravel) {
  art::Sauce sauce;
  sauce.title = "t";
  sauce.comments = {"first line", std::string(70, 'x')};
  const std::vector<std::uint8_t> file = render::form_ansimation(bytes_of("hi"), sauce);
  const art::SauceSplit split = art::split_sauce(file, "c.ans");
  ASSERT_TRUE(split.sauce.has_value());
  EXPECT_EQ(split.sauce->comments, (std::vector<std::string>{"first line", std::string(64, 'x')}));
  EXPECT_EQ(std::string(split.art.begin(), split.art.end()), kStart + "hi");
}

// A private tmux server whose 80 x 25 pane takes the file piece by piece: piece N is sent,
// through iconv (CP437 to UTF-8) and pv (paced, so that it arrives in short writes), once the
// file go.N exists.
class TerminalPane {
 public:
  TerminalPane(const std::string& folder, int pieces) : folder_(folder) {
    name_ = "ansintro-ansimation-" + std::to_string(getpid());
    std::ofstream(folder_ + "/tmux.conf") << "set -g status off\nset -g history-limit 0\n";
    tmux_ = {"tmux", "-L", name_, "-f", folder_ + "/tmux.conf"};
    test_shell::write_file(folder_ + "/pane.sh",
                           "stty -onlcr\n"  // LF stays LF, as in the file
                           "i=1\n"
                           "while [ $i -le " + std::to_string(pieces) + " ]; do\n"
                           "  while [ ! -e go.$i ]; do sleep 0.01; done\n"
                           "  iconv -f CP437 -t UTF-8 piece.$i | pv -q -L 400000\n"
                           "  i=$((i + 1))\n"
                           "done\n"
                           "sleep 600\n");
    tmux({"new-session", "-d", "-x", "80", "-y", "25", "-s", "t", "-c", folder_, "sh pane.sh"});
  }
  ~TerminalPane() { tmux({"kill-server"}); }

  void send(int piece, const std::vector<std::uint8_t>& bytes) {
    test_shell::write_file(folder_ + "/piece." + std::to_string(piece), std::string(bytes.begin(), bytes.end()));
    test_shell::write_file(folder_ + "/go." + std::to_string(piece), "");
  }

  // The pane's cells, read back through the terminal model from tmux's own account of them.
  console::VtConsole screen() {
    const std::string capture = tmux({"capture-pane", "-p", "-e", "-N", "-t", "t"}).out;
    console::VtConsole vt;
    std::istringstream lines(capture);
    std::string line;
    for (int row = 1; row <= console::kRows && std::getline(lines, line); ++row) {
      console::feed(vt, "\x1b[" + std::to_string(row) + "H");
      console::feed(vt, cp437_of(line));
    }
    return vt;
  }

 private:
  test_shell::Outcome tmux(std::vector<std::string> args) {
    std::vector<std::string> argv = tmux_;
    argv.insert(argv.end(), args.begin(), args.end());
    return test_shell::run(argv);
  }
  // UTF-8 text back to CP437 bytes; escape sequences pass as they are.
  static std::string cp437_of(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
      const auto b = static_cast<unsigned char>(utf8[i]);
      const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
      char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
      for (int k = 1; k <= extra && i + k < utf8.size(); ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
      i += 1 + extra;
      if (c < 0x80) {
        out += static_cast<char>(c);
        continue;
      }
      int byte = 0x80;
      while (byte < 0x100 && pc::kCp437[byte] != c) ++byte;
      out += static_cast<char>(byte < 0x100 ? byte : '?');
    }
    return out;
  }

  std::string folder_, name_;
  std::vector<std::string> tmux_;
};

// The intro's file, sent to a real terminal in pieces: after each, the pane shows what the DOS
// console shows at that point of the run.
TEST(AnsimationInTmux, APaneShowsTheDosScreenAtEveryCheckpoint) {
  if (test_shell::run({"sh", "-c", "command -v tmux && command -v pv && command -v iconv"}).exit_code != 0)
    GTEST_SKIP() << "tmux, pv or iconv is missing";
  const std::vector<std::uint8_t>& output = intro_run().output;
  const Formed f = form(output);
  constexpr int kPieces = 24;
  test_shell::TempFolder folder;
  TerminalPane pane(folder.path(), kPieces);

  console::Console dos = console::make_console(console::Profile::lenient);
  std::size_t fed_out = 0, fed_file = 0;
  for (int piece = 1; piece <= kPieces; ++piece) {
    // The checkpoint: the step nearest the piece's share of the file.
    const std::size_t goal = f.art_size * static_cast<std::size_t>(piece) / kPieces;
    std::size_t k = 0;
    while (k + 1 < f.steps.size() && f.steps[k].file_bytes < goal) ++k;
    const Step& at = f.steps[k];
    pane.send(piece, std::vector<std::uint8_t>(f.file.begin() + static_cast<std::ptrdiff_t>(fed_file),
                                               f.file.begin() + static_cast<std::ptrdiff_t>(at.file_bytes)));
    console::feed(dos, std::span(output).subspan(fed_out, at.output_bytes - fed_out));
    fed_out = at.output_bytes;
    fed_file = at.file_bytes;
    // tmux takes the bytes in its own time: look until the pane shows the screen, or 10 s pass.
    std::string d;
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
      console::VtConsole shown = pane.screen();
      shown.cursor = console::Position{};  // tmux's capture says nothing of the cursor
      d = difference(shown, dos);
      if (d.empty() || d.rfind("cursor", 0) == 0 || d.rfind("colour", 0) == 0) {
        d.clear();
        break;
      }
      std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(d, "") << "checkpoint " << piece << ", after " << at.output_bytes << " output bytes";
  }
  EXPECT_EQ(fed_file, f.art_size);
}

}  // namespace
