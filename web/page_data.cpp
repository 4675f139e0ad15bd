/*
 * Turns a PageData into one flat run of bytes and back. encode_page_data() writes the fields
 * through Writer after a magic and a version, and decode_page_data() takes them through Reader in
 * the same order. The bytes carry no field names or tags, so a field added, moved or resized on
 * one side must change in the same way on the other. Numbers go lowest byte first, and byte
 * strings and texts follow a 32-bit length.
 */
#include "web/page_data.h"

#include <cmath>
#include <cstring>

#include "pc/vga_palette.h"

namespace web {
namespace {

constexpr char kMagic[8] = {'A', 'N', 'S', 'I', 'P', 'A', 'G', 'E'};
// The decoder accepts this number alone, so a change of layout needs a new one; otherwise data in
// the old layout would be read as the wrong fields.
constexpr std::uint32_t kVersion = 4;

// The DAC entries a text screen can show: those the default attribute palette names for the
// sixteen text colours, three components each. The others never reach the screen.
constexpr std::size_t kDacBytes = pc::kDefaultAttributePalette.size() * 3;

// Component i of those kDacBytes.
std::uint8_t& component(pc::Dac& dac, std::size_t i) {
  // Three components to a colour: i = 20 is component 2 of the DAC entry that text colour 6 names.
  return dac.entries[static_cast<std::size_t>(pc::kDefaultAttributePalette[i / 3])][i % 3];
}
// The cast only borrows the lookup above: the component is returned by value, so the const DAC is
// never written.
std::uint8_t component(const pc::Dac& dac, std::size_t i) { return component(const_cast<pc::Dac&>(dac), i); }

// A double's IEEE bits and back (emscripten's libc++ has no std::bit_cast).
std::uint64_t bits_of(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}
double double_of(std::uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Holds a reference, so the vector must outlive it. Shifts fix the byte order whatever the
// machine's own is.
struct Writer {
  std::vector<std::uint8_t>& out;
  void u8(std::uint8_t v) { out.push_back(v); }
  void u32(std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  void u64(std::uint64_t v) {
    for (int shift = 0; shift < 64; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  void f64(double v) { u64(bits_of(v)); }
  void bytes(std::span<const std::uint8_t> b) {
    u32(static_cast<std::uint32_t>(b.size()));
    out.insert(out.end(), b.begin(), b.end());
  }
  void text(const std::string& s) { bytes({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}); }
};

// Reads with every length checked against what is left; after a short read `ok` stays false
// and every further read gives zeros, so a caller checks once at the end.
struct Reader {
  std::span<const std::uint8_t> in;
  std::size_t at = 0;
  bool ok = true;
  bool take(std::size_t n) {
    // `at` never passes the end, so the subtraction cannot wrap; comparing `at + n` with the size
    // could overflow for a huge n where std::size_t has 32 bits.
    if (!ok || in.size() - at < n) return ok = false;
    return true;
  }
  std::uint8_t u8() { return take(1) ? in[at++] : 0; }
  std::uint32_t u32() {
    if (!take(4)) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[at++]) << (8 * i);
    return v;
  }
  std::uint64_t u64() {
    if (!take(8)) return 0;
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(in[at++]) << (8 * i);
    return v;
  }
  double f64() { return double_of(u64()); }
  // A view into the input, not a copy: callers that keep the bytes must copy them out.
  std::span<const std::uint8_t> bytes() {
    const std::uint32_t n = u32();
    if (!take(n)) return {};
    const auto b = in.subspan(at, n);
    at += n;
    return b;
  }
  std::string text() {
    const auto b = bytes();
    return {b.begin(), b.end()};
  }
  // A count of items of at least `item_bytes` each: refused when more than could follow.
  std::uint32_t count(std::size_t item_bytes) {
    const std::uint32_t n = u32();
    // Dividing avoids the overflow that n * item_bytes could have. With 100 bytes left and items
    // of 12, a count of 8 passes and 9 fails. Callers resize vectors by the result, so a damaged
    // count cannot ask for memory out of proportion to the input.
    if (ok && n > (in.size() - at) / item_bytes) ok = false;
    return ok ? n : 0;
  }
};

}  // namespace

std::vector<std::uint8_t> encode_page_data(const PageData& data) {
  std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
  Writer w{out};
  w.u32(kVersion);

  const timeline::Recording& r = data.recording;
  for (const auto& row : r.start_screen)
    for (const console::Cell& cell : row) {
      w.u8(cell.glyph);
      w.u8(cell.attr);
    }
  w.u8(static_cast<std::uint8_t>(r.start_cursor.row));
  w.u8(static_cast<std::uint8_t>(r.start_cursor.col));
  w.u32(static_cast<std::uint32_t>(r.palette.size()));
  std::array<std::uint8_t, kDacBytes> previous{};
  for (const timeline::DacSnapshot& snapshot : r.palette) {
    w.f64(snapshot.time);
    w.u8(snapshot.dac.eight_bit ? 1 : 0);
    for (std::size_t i = 0; i < kDacBytes; ++i) {
      const std::uint8_t v = component(snapshot.dac, i);
      // The difference from the snapshot before, modulo 256: going from 10 to 5 writes 251, and
      // the decoder's 10 + 251 wraps back to 5. An unchanged component becomes a 0, and such runs
      // pack well. The first snapshot is taken against zeros on both sides.
      w.u8(static_cast<std::uint8_t>(v - previous[i]));
      previous[i] = v;
    }
  }
  w.f64(r.stream_start);
  w.bytes(r.output);
  w.f64(r.bytes_per_second);
  w.u32(static_cast<std::uint32_t>(r.exit_code));
  w.u8(r.profile == console::Profile::art ? 1 : 0);
  w.u8(r.ice_colours ? 1 : 0);

  // No count goes before the glyphs: the decoder fills as many as a new PageData holds.
  for (const render::Glyph& glyph : data.glyphs) out.insert(out.end(), glyph.begin(), glyph.end());
  w.u8(data.opens_with.nine_pixel_columns ? 1 : 0);
  w.u8(data.opens_with.aspect ? 1 : 0);
  w.u8(static_cast<std::uint8_t>(data.opens_with.glyph_height));
  w.f64(data.opens_with.aspect_stretch);
  w.u32(static_cast<std::uint32_t>(data.baud_rates.size()));
  for (int baud : data.baud_rates) w.u32(static_cast<std::uint32_t>(baud));
  w.f64(data.bits_per_byte);
  w.f64(data.default_bytes_per_second);
  w.f64(data.skip_seconds);
  w.u32(static_cast<std::uint32_t>(data.credits.size()));
  for (const Credit& credit : data.credits) {
    w.text(credit.title);
    w.text(credit.author);
    w.text(credit.group);
  }
  w.text(data.exe_name);
  w.bytes(data.exe);
  w.u8(static_cast<std::uint8_t>(data.piece_columns));
  w.u32(static_cast<std::uint32_t>(data.piece.size()));
  for (const render::CanvasRow& row : data.piece)
    for (const console::Cell& cell : row) {
      w.u8(cell.glyph);
      w.u8(cell.attr);
    }
  return out;
}

std::optional<PageData> decode_page_data(std::span<const std::uint8_t> bytes) {
  // The size is tested first, so memcmp never reads past a short input.
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
  Reader in{bytes, sizeof kMagic};
  if (in.u32() != kVersion) return std::nullopt;

  PageData data;
  timeline::Recording& r = data.recording;
  for (auto& row : r.start_screen)
    for (console::Cell& cell : row) {
      cell.glyph = in.u8();
      cell.attr = in.u8();
    }
  r.start_cursor.row = in.u8();
  r.start_cursor.col = in.u8();
  // The least a snapshot takes: 8 bytes of time, 1 flag and 48 components, 57 in all.
  const std::uint32_t snapshots = in.count(8 + 1 + kDacBytes);
  r.palette.resize(snapshots);
  std::array<std::uint8_t, kDacBytes> previous{};
  for (timeline::DacSnapshot& snapshot : r.palette) {
    snapshot.time = in.f64();
    snapshot.dac.eight_bit = in.u8() != 0;
    for (std::size_t i = 0; i < kDacBytes; ++i) {
      previous[i] = static_cast<std::uint8_t>(previous[i] + in.u8());
      component(snapshot.dac, i) = previous[i];
    }
  }
  r.stream_start = in.f64();
  const auto output = in.bytes();
  r.output.assign(output.begin(), output.end());
  // Kept as a plain double until the checks at the end: assigning 0 or NaN to the recording's
  // BytesPerSecond would throw, where bad input has to give an empty result.
  const double bytes_per_second = in.f64();
  r.exit_code = static_cast<int>(in.u32());
  // The raw byte is kept because the line below turns every value but 1 into lenient; the last
  // check refuses those above 1.
  const std::uint8_t profile = in.u8();
  r.profile = profile == 1 ? console::Profile::art : console::Profile::lenient;
  r.ice_colours = in.u8() != 0;

  for (render::Glyph& glyph : data.glyphs)
    for (std::uint8_t& line : glyph) line = in.u8();
  data.opens_with.nine_pixel_columns = in.u8() != 0;
  data.opens_with.aspect = in.u8() != 0;
  const int glyph_height = in.u8();
  // The range test below is written as a negated "inside", so NaN, for which both comparisons are
  // false, is refused too.
  const double aspect_stretch = in.f64();
  // A cell of the glyphs' rows at most; a stretch a display could give.
  if (glyph_height < 1 || glyph_height > render::kGlyphHeight || !(aspect_stretch >= 1 && aspect_stretch <= 2))
    return std::nullopt;
  data.opens_with.glyph_height = glyph_height;
  data.opens_with.aspect_stretch = aspect_stretch;
  data.baud_rates.resize(in.count(4));
  for (int& baud : data.baud_rates) baud = static_cast<int>(in.u32());
  data.bits_per_byte = in.f64();
  data.default_bytes_per_second = in.f64();
  data.skip_seconds = in.f64();
  // A credit is at least three empty texts, each just its 4-byte length.
  data.credits.resize(in.count(3 * 4));
  for (Credit& credit : data.credits) {
    credit.title = in.text();
    credit.author = in.text();
    credit.group = in.text();
  }
  data.exe_name = in.text();
  const auto exe = in.bytes();
  data.exe.assign(exe.begin(), exe.end());
  data.piece_columns = in.u8();
  // Rows are stored at full width, two bytes a cell, whatever piece_columns says.
  data.piece.resize(in.count(2 * console::kCols));
  for (render::CanvasRow& row : data.piece)
    for (console::Cell& cell : row) {
      cell.glyph = in.u8();
      cell.attr = in.u8();
    }
  // Holds even when there are no piece rows, so an encoder given 0 columns makes data that is
  // refused here.
  if (data.piece_columns < 1 || data.piece_columns > console::kCols) return std::nullopt;
  // One test covers each short read above, and bytes left over after the last field are refused as
  // well.
  if (!in.ok || in.at != bytes.size()) return std::nullopt;
  // A speed must be finite and above 0; playback counts on a palette at time 0.
  if (!(bytes_per_second > 0) || !std::isfinite(bytes_per_second) || r.palette.empty() || profile > 1) return std::nullopt;
  r.bytes_per_second = bytes_per_second;
  return data;
}

}  // namespace web
