// What a web page of a run carries: the recorded run, the font's glyphs, the console-speed menu,
// the pictures' credits and the DOS program itself, as one binary block. ansintro writes it
// (natively) and the page's WebAssembly reads it back, so both sides share this one layout.
//
// Layout, all numbers little-endian: the magic "ANSIPAGE", a u32 version, then the fields in the
// order PageData lists them (the recording's console profile, one byte, after its exit code). A byte string is a u32 length and its bytes; a double is its IEEE
// bits as a u64. A DAC snapshot keeps only the sixteen entries that text colours show through
// the default attribute palette (pc/vga_palette.h); the rest read back as 0. Each after
// the first is stored as its difference from the one before (byte by byte, modulo 256): a fade
// pass changes every entry by a little, so the differences compress to almost nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "timeline/recording.h"
#include "render/font.h"
#include "render/canvas_raster.h"
#include "render/raster.h"

namespace web {

// One picture's SAUCE credit, in UTF-8 (the page shows it as text, never as markup).
struct Credit {
  std::string title, author, group;
  friend bool operator==(const Credit&, const Credit&) = default;
};

struct PageData {
  timeline::Recording recording;
  std::array<render::Glyph, 256> glyphs{};   // the renderer's glyph for each CP437 byte
  render::RasterOptions opens_with;          // the look the page opens in (--9px, --aspect)
  std::vector<int> baud_rates;               // the --baud menu, bits a second
  double bits_per_byte = timeline::kBitsPerByte;  // what --baud divides by
  double default_bytes_per_second = 0;       // the speed with no flag
  double skip_seconds = 5;                   // how far the arrow keys step, as in `play`
  std::vector<Credit> credits;               // the logo's, then the board's
  std::string exe_name;                      // "INTRO.EXE"
  std::vector<std::uint8_t> exe;             // the program the run was recorded from, or the art file
  // An art file's page: the whole piece at its full height, `piece_columns` wide (its SAUCE
  // width); empty for a program's.
  int piece_columns = 80;
  std::vector<render::CanvasRow> piece;
};

std::vector<std::uint8_t> encode_page_data(const PageData& data);

// The block read back; empty when it is cut short, has the wrong magic or version, or holds
// a count that does not fit what follows.
std::optional<PageData> decode_page_data(std::span<const std::uint8_t> bytes);

}  // namespace web
