#include "stream/picture_rules.h"

#include <algorithm>
#include <stdexcept>

#include "console/attribute.h"
#include "console/stream_rules.h"
#include "io/number_text.h"

namespace stream {
namespace {

std::string rows_text(int first, int last) { return "rows " + std::to_string(first) + "-" + std::to_string(last); }

// "row 25" or "rows 1-20": where a drawing stands.
std::string rows_span(int first, int last) {
  return first == last ? "row " + std::to_string(first) : rows_text(first, last);
}

std::string row_count(int n) { return std::to_string(n) + (n == 1 ? " row" : " rows"); }

// One cell's problem before runs are joined: along a row, the same rule on neighbouring
// cells (or, for a rule about the whole row, on any cells of it) is said once.
struct CellProblem {
  std::string rule;
  std::string hint;
  bool whole_row = false;
};

// The rules of the glyph and colour, which hold wherever the cell stands.
void judge_cell(const art::PictureCell& c, std::vector<CellProblem>& out) {
  if (c.glyph == console::kEndMark)
    out.push_back({"a $ (24h) ends a DOS string, so the stream would stop there", "draw another glyph in its place"});
  if (c.glyph < console::kFirstGlyph)
    out.push_back({"glyph " + io::hex_byte(c.glyph) +
                       " is a control byte: a console acts on it instead of showing it",
                   "draw a glyph from 20h up in its place"});
  if (c.glyph == console::kDeleteGlyph)
    out.push_back({"glyph 7Fh is a control byte to many consoles", "draw another glyph in its place"});
  if (console::blinks(c.attr))  // no SGR of the stream's vocabulary sets it
    out.push_back({"blink or a bright iCE background (attribute bit 7) cannot be built: the intro runs on a console "
                   "that blinks bit 7, and its stream sets colours only with SGR 0, 1, 30-37 and 40-47",
                   "use a dark background (40-47) here"});
}

// The rules of where it stands, at `row` (the row it will have once moved, when it moves).
void judge_place(Scene scene, int row, int col, int shift, std::vector<CellProblem>& out) {
  const Canvas canvas = canvas_of(scene);
  const std::string role(picture_role(scene));
  const std::string moved_note =
      shift == 0 ? "" : "once the drawing moves " + row_count(std::abs(shift)) + (shift > 0 ? " down" : " up") +
                            ", this is row " + std::to_string(row) + ": ";
  if (row < canvas.top || row > canvas.bottom) {
    out.push_back({role + "'s canvas is " + rows_text(canvas.top, canvas.bottom) + ", so nothing may stand on row " +
                       std::to_string(row),
                   "move these cells onto " + rows_text(canvas.top, canvas.bottom) + " or leave them out",
                   true});
  } else if (Position{row, col} == bottom_right(canvas)) {
    out.push_back({moved_note + role + "'s bottom-right cell (" + std::to_string(row) + ", " + std::to_string(col) +
                       ") must stay blank: the stream clears it with ESC[K",
                   "leave it empty (a space on black)"});
  }
  if (scene == Scene::board && row == kHoldRow)
    out.push_back({moved_note + "the board leaves row " + std::to_string(kHoldRow) +
                       " blank: the hold writes invisible glyphs across it, which would hide these cells",
                   "move them to another row", true});
}

}  // namespace

std::string_view picture_role(Scene scene) { return scene == Scene::logo ? "the logo" : "the board"; }

std::optional<int> canvas_shift(const art::Picture& picture, Scene scene) {
  if (picture.cells.empty()) return std::nullopt;
  const Canvas canvas = canvas_of(scene);
  int first = console::kRows, last = 1;
  for (const art::PictureCell& c : picture.cells) {
    first = std::min(first, c.row);
    last = std::max(last, c.row);
  }
  if (last - first > canvas.bottom - canvas.top) return std::nullopt;  // taller than the canvas
  if (first < canvas.top) return canvas.top - first;
  if (last > canvas.bottom) return canvas.bottom - last;
  return std::nullopt;
}

art::Picture moved(const art::Picture& picture, int rows) {
  art::Picture out = picture;
  for (art::PictureCell& c : out.cells) {
    c.row += rows;
    if (c.row < 1 || c.row > console::kRows) throw std::logic_error("moved(): a cell would leave the screen");
  }
  return out;
}

namespace {

// The problems of the picture's cells, runs along a row joined; with a scene, the rules of
// where they stand too, as they will stand once moved by `shift` rows.
std::vector<io::Problem> cell_problems(const art::Picture& picture, const Scene* scene, int shift,
                                       std::vector<io::Problem> problems);

}  // namespace

std::vector<io::Problem> glyph_problems(const art::Picture& picture) {
  return cell_problems(picture, nullptr, 0, {});
}

std::vector<io::Problem> picture_problems(const art::Picture& picture, Scene scene) {
  std::vector<io::Problem> problems;
  const int shift = canvas_shift(picture, scene).value_or(0);
  if (shift != 0) {
    int first = console::kRows, last = 1;
    for (const art::PictureCell& c : picture.cells) {
      first = std::min(first, c.row);
      last = std::max(last, c.row);
    }
    const Canvas canvas = canvas_of(scene);
    problems.push_back({{picture.name},
                        "the drawing stands on " + rows_span(first, last) + ", " + row_count(std::abs(shift)) +
                            (shift > 0 ? " above " : " below ") + std::string(picture_role(scene)) + "'s canvas (" +
                            rows_text(canvas.top, canvas.bottom) + ")",
                        "move it " + row_count(std::abs(shift)) + (shift > 0 ? " down" : " up") +
                            " (ansintro build --fit does that)"});
  }
  return cell_problems(picture, &scene, shift, std::move(problems));
}

namespace {

std::vector<io::Problem> cell_problems(const art::Picture& picture, const Scene* scene, int shift,
                                       std::vector<io::Problem> problems) {
  // Runs are joined within a row: the problems of the current row, each with whether it
  // joins a cell on any column of the row or only the next one.
  std::size_t row_start = problems.size();
  std::vector<bool> whole_row;
  int current_row = 0;
  for (const art::PictureCell& c : picture.cells) {
    if (c.row != current_row) {
      current_row = c.row;
      row_start = problems.size();
      whole_row.clear();
    }
    std::vector<CellProblem> found;
    judge_cell(c, found);
    if (scene) judge_place(*scene, c.row + shift, c.col, shift, found);
    for (CellProblem& f : found) {
      bool joined = false;
      for (std::size_t i = row_start; i < problems.size() && !joined; ++i) {
        io::Problem& p = problems[i];
        const int last = std::max(p.place.column, p.place.last_column);
        if (p.rule == f.rule && p.hint == f.hint && (whole_row[i - row_start] || last + 1 == c.col)) {
          p.place.last_column = c.col;
          joined = true;
        }
      }
      if (joined) continue;
      problems.push_back({{picture.name, c.row, c.col}, std::move(f.rule), std::move(f.hint)});
      whole_row.push_back(f.whole_row);
    }
  }
  return problems;
}

}  // namespace

void check_picture(const art::Picture& picture, Scene scene) {
  std::vector<io::Problem> problems = picture_problems(picture, scene);
  if (!problems.empty()) throw art::ArtError(std::move(problems));
}

void check_size_budget(std::size_t stream_bytes, const art::Picture& logo,
                       const art::Picture& board) {
  const std::string problem = console::stream_size_problem(stream_bytes);
  if (problem.empty()) return;
  throw art::ArtError(io::Place{}, "the stream formed from " + logo.name + " and " + board.name + " is " + problem,
                      "fewer picture cells or fewer colour changes make it smaller");
}

}  // namespace stream
