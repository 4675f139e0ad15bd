#include "console/check.h"

#include <algorithm>
#include <optional>
#include <string>

#include "console/parser.h"
#include "console/stream_rules.h"

namespace console {
namespace {

struct Line {
  std::size_t start = 0;
  std::size_t length = 0;  // CR LF not counted
};

// The second listener beside the strict model: sorts each token into its kind for the
// figures. The rules themselves are the model's; this only counts.
struct TokenCounter final : TokenListener {
  Console& model;
  TokenCounts counts;
  std::optional<std::size_t> last_character;  // offset of the last character byte

  explicit TokenCounter(Console& c) : model(c) {}

  void count_csi(const CsiParameters& p, std::uint8_t final) {
    TokenCounts& t = counts;
    switch (final) {
      case 'A': (p.any() ? t.up : t.up_bare)++; break;
      case 'B': (p.any() ? t.down : t.down_bare)++; break;
      case 'C': (p.any() ? t.right : t.right_bare)++; break;
      case 'D': (p.exactly(kColumnOneMove) ? t.to_column_1 : t.left)++; break;
      case 'J': (p.exactly(2) ? t.clear_screen : t.other_sequences)++; break;
      case 'K': (p.any() ? t.other_sequences : t.clear_row_end)++; break;
      case 'm': t.sgr++; break;
      default: t.other_sequences++; break;
    }
  }

  void on_token(const Token& token) override {
    take_token(model, token);
    switch (token.kind) {
      case TokenKind::character:
        counts.characters++;
        last_character = token.offset;
        break;
      case TokenKind::control:
        if (token.byte != kCarriageReturn && token.byte != kLineFeed) counts.other_bytes++;
        break;
      case TokenKind::csi:
        count_csi(*token.parameters, token.byte);
        break;
      case TokenKind::escape:
      case TokenKind::abandoned:
        counts.other_sequences++;
        break;
      case TokenKind::unfinished:  // counted nowhere: the stream ends inside it
      case TokenKind::end_mark:    // part of the sequence it stands in
        break;
    }
  }
};

}  // namespace

CheckReport check_stream(std::span<const std::uint8_t> stream, std::size_t max_violations) {
  CheckReport report;
  Console& model = report.console;
  model = make_console(Profile::strict);
  model.max_violations = max_violations;
  TokenCounter counter(model);
  parse(model.parser, stream, counter);
  finish(model.parser, counter);

  StreamFigures& fig = report.figures;
  fig.bytes = stream.size();
  fig.tokens = counter.counts;
  // The line rules join the model's violations in the one list that keeps the first by offset.
  std::vector<Violation>& violations = model.violations;
  std::size_t line_violations = 0;
  auto violate = [&](std::size_t offset, std::string rule) {
    ++line_violations;
    keep_first(violations, max_violations, {offset, std::move(rule)});
  };
  std::vector<Line> lines;
  Line line;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const std::uint8_t b = stream[i];
    if (b == kCarriageReturn) {
      if (i + 1 < stream.size() && stream[i + 1] == kLineFeed) {
        fig.tokens.cr_lf++;
        continue;  // not part of the line's length
      }
      violate(i, "CR not followed by LF");
      fig.tokens.other_bytes++;
    } else if (b == kLineFeed) {
      if (i == 0 || stream[i - 1] != kCarriageReturn) {
        violate(i, "LF without CR before it");
        fig.tokens.other_bytes++;
      }
      lines.push_back(line);
      line = Line{i + 1, 0};
      continue;
    }
    ++line.length;
  }
  if (line.length > 0 || line.start < stream.size()) lines.push_back(line);

  fig.lines = lines.size();
  // The line that holds the last character byte: the credit's, exempt from the length rule.
  std::size_t last_with_character = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    fig.longest_line = std::max(fig.longest_line, lines[i].length);
    if (counter.last_character && lines[i].start <= *counter.last_character) last_with_character = i;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == last_with_character || lines[i].length <= static_cast<std::size_t>(kMaxLineBytes)) continue;
    violate(lines[i].start, "stream line " + std::to_string(i + 1) + " is " + std::to_string(lines[i].length) +
                                " bytes long (at most " + std::to_string(kMaxLineBytes) + ")");
  }

  report.violation_count = model.violation_count + line_violations;
  report.violations = std::move(violations);
  model.violations.clear();
  return report;
}

}  // namespace console
