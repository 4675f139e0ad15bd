#include "console/check.h"

#include <algorithm>
#include <string>

namespace console {
namespace {

struct Line {
  std::size_t start = 0;
  std::size_t length = 0;  // CR LF not counted
  bool has_character = false;
};

// A light tokenizer for the figures: it sorts each byte or sequence into its kind. The rules
// themselves are the strict console's; this only counts.
struct Tokenizer {
  enum class Stage { ground, escape, csi } stage = Stage::ground;
  bool has_params = false;
  std::string params;

  void count_sequence(TokenCounts& t, std::uint8_t final) const {
    switch (final) {
      case 'A': (has_params ? t.up : t.up_bare)++; break;
      case 'B': (has_params ? t.down : t.down_bare)++; break;
      case 'C': (has_params ? t.right : t.right_bare)++; break;
      case 'D': (params == "255" ? t.to_column_1 : t.left)++; break;
      case 'J': (params == "2" ? t.clear_screen : t.other_sequences)++; break;
      case 'K': (has_params ? t.other_sequences : t.clear_row_end)++; break;
      case 'm': t.sgr++; break;
      default: t.other_sequences++; break;
    }
  }

  // Returns true when the byte is a character byte written to the screen.
  bool step(TokenCounts& t, std::uint8_t b) {
    switch (stage) {
      case Stage::escape:
        if (b == '[') {
          stage = Stage::csi;
          params.clear();
          has_params = false;
          return false;
        }
        stage = Stage::ground;
        t.other_sequences++;
        if (b >= 0x20 && b <= 0x7E) return false;
        return step(t, b);
      case Stage::csi:
        if (b >= 0x20 && b <= 0x3F) {
          has_params = true;
          if (params.size() < 8) params.push_back(static_cast<char>(b));
          return false;
        }
        stage = Stage::ground;
        if (b >= 0x40 && b <= 0x7E) {
          count_sequence(t, b);
          return false;
        }
        t.other_sequences++;
        return step(t, b);
      case Stage::ground:
        if (b == 0x1B) {
          stage = Stage::escape;
        } else if (b >= 0x20) {
          t.characters++;
          return true;
        } else if (b != 0x0D && b != 0x0A) {
          t.other_bytes++;
        }
        return false;
    }
    return false;
  }
};

struct LineRules {
  std::vector<Violation> violations;
  std::size_t count = 0;
  std::size_t max = 0;
  void add(std::size_t offset, std::string rule) {
    ++count;
    if (violations.size() < max) violations.push_back({offset, std::move(rule)});
  }
};

}  // namespace

CheckReport check_stream(std::span<const std::uint8_t> stream, std::size_t max_violations) {
  CheckReport report;
  report.console = make_console(Profile::strict);
  report.console.max_violations = max_violations;
  feed(report.console, stream);
  finish(report.console);

  StreamFigures& fig = report.figures;
  fig.bytes = stream.size();
  LineRules rules;
  rules.max = max_violations;
  Tokenizer tokenizer;
  std::vector<Line> lines;
  Line line;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const std::uint8_t b = stream[i];
    if (tokenizer.step(fig.tokens, b)) line.has_character = true;
    if (b == 0x0D) {
      if (i + 1 < stream.size() && stream[i + 1] == 0x0A) {
        fig.tokens.cr_lf++;
        continue;  // not part of the line's length
      }
      rules.add(i, "CR not followed by LF");
      fig.tokens.other_bytes++;
    } else if (b == 0x0A) {
      if (i == 0 || stream[i - 1] != 0x0D) {
        rules.add(i, "LF without CR before it");
        fig.tokens.other_bytes++;
      }
      lines.push_back(line);
      line = Line{i + 1, 0, false};
      continue;
    }
    ++line.length;
  }
  if (line.length > 0 || line.start < stream.size()) lines.push_back(line);

  fig.lines = lines.size();
  std::size_t last_with_character = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    fig.longest_line = std::max(fig.longest_line, lines[i].length);
    if (lines[i].has_character) last_with_character = i;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == last_with_character || lines[i].length <= kMaxStreamLine) continue;
    rules.add(lines[i].start, "stream line " + std::to_string(i + 1) + " is " +
                                  std::to_string(lines[i].length) + " bytes long (at most " +
                                  std::to_string(kMaxStreamLine) + ")");
  }

  report.violation_count = report.console.violation_count + rules.count;
  report.violations = std::move(report.console.violations);
  report.console.violations.clear();
  report.violations.insert(report.violations.end(), rules.violations.begin(), rules.violations.end());
  std::stable_sort(report.violations.begin(), report.violations.end(),
                   [](const Violation& a, const Violation& b) { return a.offset < b.offset; });
  if (report.violations.size() > max_violations) report.violations.resize(max_violations);
  return report;
}

}  // namespace console
