#include "web/inflate.h"

#include <algorithm>
#include <array>

namespace web {
namespace {

constexpr int kMaxBits = 15;         // the longest deflate code
constexpr int kLiteralCodes = 288;   // 0-255 bytes, 256 end of block, 257-285 lengths (286, 287 unused)
constexpr int kDistanceCodes = 30;

// Lengths and distances: a base and a number of extra bits for each code.
constexpr std::array<std::uint16_t, 29> kLengthBase = {
    3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {
    0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block lists the code lengths of its code-length code.
constexpr std::array<std::uint8_t, 19> kCodeLengthOrder = {
    16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Bits are taken from each byte's lowest bit up. A read past the end sets `ok` false and
// gives zeros, so callers check once per symbol or block.
struct BitReader {
  std::span<const std::uint8_t> in;
  std::size_t at = 0;
  std::uint32_t buffer = 0;
  int count = 0;
  bool ok = true;

  int bits(int need) {
    while (count < need) {
      if (at >= in.size()) {
        ok = false;
        return 0;
      }
      buffer |= static_cast<std::uint32_t>(in[at++]) << count;
      count += 8;
    }
    const int value = static_cast<int>(buffer & ((1u << need) - 1));
    buffer >>= need;
    count -= need;
    return value;
  }
  // Loads bytes until `need` bits are buffered or the input ends; reads nothing.
  void fill(int need) {
    while (count < need && at < in.size()) {
      buffer |= static_cast<std::uint32_t>(in[at++]) << count;
      count += 8;
    }
  }
  // Drops the bits left of the byte being read; whole bytes loaded ahead go back to the input.
  void to_byte() {
    at -= static_cast<std::size_t>(count / 8);
    buffer = 0;
    count = 0;
  }
};

// Codes of up to kFastBits bits are looked up in one step by the next kFastBits bits; longer
// ones (rare) are read a bit at a time.
constexpr int kFastBits = 9;

// A canonical Huffman code: how many codes each length has, the symbols in code order, and the
// one-step table: entry = symbol | length << 12, 0 where no short code starts.
struct Huffman {
  std::array<std::uint16_t, kMaxBits + 1> count{};
  std::array<std::uint16_t, kLiteralCodes> symbol{};
  std::array<std::uint16_t, 1 << kFastBits> fast{};
};

// False when the lengths over-subscribe the code. An incomplete code is allowed (a block with
// one distance code has one); a bit pattern it lacks fails in decode().
bool build(Huffman& h, const std::uint8_t* lengths, int n) {
  h.count.fill(0);
  for (int s = 0; s < n; ++s) ++h.count[lengths[s]];
  int left = 1;
  for (int len = 1; len <= kMaxBits; ++len) {
    left = 2 * left - h.count[len];
    if (left < 0) return false;
  }
  std::array<std::uint16_t, kMaxBits + 2> offset{};
  for (int len = 1; len <= kMaxBits; ++len) offset[len + 1] = static_cast<std::uint16_t>(offset[len] + h.count[len]);
  for (int s = 0; s < n; ++s)
    if (lengths[s] != 0) h.symbol[offset[lengths[s]]++] = static_cast<std::uint16_t>(s);

  // Canonical codes, first bit first; the stream holds them from each byte's lowest bit, so
  // the table is indexed by the code's bits reversed, with every value of the bits after it.
  std::array<int, kMaxBits + 2> next{};
  for (int len = 1, code = 0; len <= kMaxBits; ++len) {
    code = (code + (len > 1 ? h.count[len - 1] : 0)) << 1;
    next[len] = code;
  }
  h.fast.fill(0);
  for (int s = 0; s < n; ++s) {
    const int len = lengths[s];
    if (len == 0) continue;
    const int code = next[len]++;
    if (len > kFastBits) continue;
    int reversed = 0;
    for (int b = 0; b < len; ++b) reversed |= ((code >> b) & 1) << (len - 1 - b);
    for (int rest = 0; rest < (1 << (kFastBits - len)); ++rest)
      h.fast[static_cast<std::size_t>(reversed | rest << len)] = static_cast<std::uint16_t>(s | len << 12);
  }
  return true;
}

// The next symbol: by the table when its code is short, else a bit at a time (codes are stored
// from their first bit); -1 when the bits form no code.
int decode(BitReader& in, const Huffman& h) {
  in.fill(kFastBits);
  if (in.count >= kFastBits) {
    const std::uint16_t entry = h.fast[in.buffer & ((1u << kFastBits) - 1)];
    if (entry != 0) {
      const int len = entry >> 12;
      in.buffer >>= len;
      in.count -= len;
      return entry & 0x1FF;
    }
  }
  int code = 0, first = 0, index = 0;
  for (int len = 1; len <= kMaxBits; ++len) {
    code |= in.bits(1);
    if (!in.ok) return -1;
    const int count = h.count[len];
    if (code - first < count) return h.symbol[index + code - first];
    index += count;
    first = (first + count) << 1;
    code <<= 1;
  }
  return -1;
}

struct Inflater {
  BitReader in;
  std::vector<std::uint8_t> out;
  std::size_t max_size;

  bool stored() {
    in.to_byte();
    if (in.in.size() - in.at < 4) return false;
    const unsigned length = in.in[in.at] | in.in[in.at + 1] << 8;
    const unsigned complement = in.in[in.at + 2] | in.in[in.at + 3] << 8;
    in.at += 4;
    if ((length ^ 0xFFFF) != complement) return false;
    if (in.in.size() - in.at < length || max_size - out.size() < length) return false;
    out.insert(out.end(), in.in.begin() + static_cast<std::ptrdiff_t>(in.at),
               in.in.begin() + static_cast<std::ptrdiff_t>(in.at + length));
    in.at += length;
    return true;
  }

  bool codes(const Huffman& literals, const Huffman& distances) {
    for (;;) {
      const int symbol = decode(in, literals);
      if (symbol < 0) return false;
      if (symbol < 256) {
        if (out.size() == max_size) return false;
        out.push_back(static_cast<std::uint8_t>(symbol));
        continue;
      }
      if (symbol == 256) return true;
      const int l = symbol - 257;
      if (l >= static_cast<int>(kLengthBase.size())) return false;
      const std::size_t length = kLengthBase[l] + static_cast<std::size_t>(in.bits(kLengthExtra[l]));
      const int d = decode(in, distances);
      if (d < 0 || d >= kDistanceCodes) return false;
      const std::size_t distance = kDistanceBase[d] + static_cast<std::size_t>(in.bits(kDistanceExtra[d]));
      if (!in.ok || distance > out.size() || max_size - out.size() < length) return false;
      // Byte by byte: a copy may overlap what it writes (distance 1 repeats one byte).
      for (std::size_t i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
    }
  }

  bool fixed() {
    std::array<std::uint8_t, kLiteralCodes> lengths{};
    for (int s = 0; s < kLiteralCodes; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    Huffman literals, distances;
    build(literals, lengths.data(), kLiteralCodes);
    lengths.fill(5);
    build(distances, lengths.data(), kDistanceCodes);
    return codes(literals, distances);
  }

  bool dynamic() {
    const int literal_count = in.bits(5) + 257;
    const int distance_count = in.bits(5) + 1;
    const int length_count = in.bits(4) + 4;
    if (literal_count > 286 || distance_count > kDistanceCodes) return false;
    std::array<std::uint8_t, 19> length_lengths{};
    for (int i = 0; i < length_count; ++i) length_lengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(in.bits(3));
    Huffman length_code;
    if (!in.ok || !build(length_code, length_lengths.data(), 19)) return false;

    // The literal and distance code lengths, one run: 16 repeats the last length 3-6 times,
    // 17 and 18 write 3-10 and 11-138 zeros.
    std::array<std::uint8_t, 286 + kDistanceCodes> lengths{};
    const int total = literal_count + distance_count;
    for (int i = 0; i < total;) {
      const int symbol = decode(in, length_code);
      if (symbol < 0) return false;
      if (symbol < 16) {
        lengths[i++] = static_cast<std::uint8_t>(symbol);
        continue;
      }
      std::uint8_t value = 0;
      int repeat;
      if (symbol == 16) {
        if (i == 0) return false;
        value = lengths[i - 1];
        repeat = 3 + in.bits(2);
      } else if (symbol == 17) {
        repeat = 3 + in.bits(3);
      } else {
        repeat = 11 + in.bits(7);
      }
      if (!in.ok || i + repeat > total) return false;
      while (repeat-- > 0) lengths[i++] = value;
    }
    if (lengths[256] == 0) return false;  // a block must be able to end
    Huffman literals, distances;
    if (!build(literals, lengths.data(), literal_count)) return false;
    if (!build(distances, lengths.data() + literal_count, distance_count)) return false;
    return codes(literals, distances);
  }
};

std::uint32_t adler32(std::span<const std::uint8_t> bytes) {
  // 5552 bytes is the most that can be summed before b could overflow 32 bits.
  constexpr std::size_t kRun = 5552;
  std::uint32_t a = 1, b = 0;
  for (std::size_t start = 0; start < bytes.size(); start += kRun) {
    const std::size_t end = std::min(bytes.size(), start + kRun);
    for (std::size_t i = start; i < end; ++i) {
      a += bytes[i];
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  return b << 16 | a;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> inflate_zlib(std::span<const std::uint8_t> packed, std::size_t max_size) {
  // The header: method 8 (deflate), a window of at most 32 KB, no preset dictionary, and a
  // check that makes the two bytes a multiple of 31.
  if (packed.size() < 6) return std::nullopt;
  const unsigned cmf = packed[0], flags = packed[1];
  if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (flags & 0x20) != 0 || (cmf << 8 | flags) % 31 != 0) return std::nullopt;

  Inflater inflater{BitReader{packed.first(packed.size() - 4), 2}, {}, max_size};
  for (bool last = false; !last;) {
    last = inflater.in.bits(1) == 1;
    const int type = inflater.in.bits(2);
    if (!inflater.in.ok) return std::nullopt;
    const bool ok = type == 0 ? inflater.stored() : type == 1 ? inflater.fixed() : type == 2 && inflater.dynamic();
    if (!ok || !inflater.in.ok) return std::nullopt;
  }
  const auto trailer = packed.last(4);
  std::uint32_t expected = 0;
  for (const std::uint8_t byte : trailer) expected = expected << 8 | byte;  // big-endian
  // The check follows the last block's last byte straight away: whole bytes the reader loaded
  // ahead but never used are bytes between the two, which zlib refuses.
  const std::size_t used = inflater.in.at - static_cast<std::size_t>(inflater.in.count / 8);
  if (used != packed.size() - 4 || adler32(inflater.out) != expected) return std::nullopt;
  return std::move(inflater.out);
}

}  // namespace web
