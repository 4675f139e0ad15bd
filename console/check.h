// Checks a byte stream against the rules the intro's own stream keeps: replayed through the
// strict console model (vocabulary, sequences, no scroll, no 24h or 7Fh wherever it stands),
// plus the stream-line rules (every line at most kMaxLineBytes, CR LF not counted; CR always
// followed by LF, LF always after CR). The rules' values live in stream_rules.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "console/console.h"

namespace console {

// How many tokens of each kind the stream holds.
struct TokenCounts {
  std::size_t characters = 0;       // character bytes 20h-FFh
  std::size_t cr_lf = 0;            // CR LF pairs
  std::size_t up_bare = 0;          // ESC[A
  std::size_t up = 0;               // ESC[nA
  std::size_t down_bare = 0;        // ESC[B
  std::size_t down = 0;             // ESC[nB
  std::size_t right_bare = 0;       // ESC[C
  std::size_t right = 0;            // ESC[nC
  std::size_t left = 0;             // ESC[nD (and a bare ESC[D, which the rules refuse)
  std::size_t to_column_1 = 0;      // ESC[255D: column 1 from any column
  std::size_t clear_screen = 0;     // ESC[2J
  std::size_t clear_row_end = 0;    // ESC[K
  std::size_t sgr = 0;              // ESC[...m
  std::size_t other_sequences = 0;  // anything else that begins with ESC
  std::size_t other_bytes = 0;      // control bytes other than CR, LF and ESC, and lone CR or LF
};

struct StreamFigures {
  std::size_t bytes = 0;
  std::size_t lines = 0;         // stream lines, cut by LF
  std::size_t longest_line = 0;  // bytes, CR LF not counted
  TokenCounts tokens;
};

struct CheckReport {
  std::vector<Violation> violations;  // the first max_violations, by offset
  std::size_t violation_count = 0;    // all of them
  StreamFigures figures;
  Console console;                    // the strict model after the whole stream
  bool clean() const { return violation_count == 0; }
};

// The last stream line that writes a character may be longer than kMaxLineBytes: the closing
// credit is written on one line with the line limit out of force, and only escape sequences
// follow it.
CheckReport check_stream(std::span<const std::uint8_t> stream, std::size_t max_violations = 100);

}  // namespace console
