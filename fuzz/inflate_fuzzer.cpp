// The web page's inflater against zlib's own inflate: on any input both accept the same streams
// and give the same bytes, or both refuse. Inputs whose first byte is odd are packed by zlib
// first (at the level the second byte picks), so the fuzzer reaches deep into valid streams as
// well as damaged ones.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "web/inflate.h"

namespace {

// Room the page's inflater may fill; zlib is held to the same.
constexpr std::size_t kMaxSize = 1 << 20;

// zlib's reading of `packed` as one whole zlib stream: its bytes when the stream ends exactly at
// the input's end, unpacking to at most kMaxSize bytes; empty otherwise.
std::optional<std::vector<std::uint8_t>> zlib_inflate(std::span<const std::uint8_t> packed) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) std::abort();
  std::vector<std::uint8_t> out(kMaxSize + 1);
  z.next_in = const_cast<Bytef*>(packed.data());
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&z, Z_FINISH);
  const bool whole = result == Z_STREAM_END && z.avail_in == 0 && z.total_out <= kMaxSize;
  out.resize(z.total_out);
  inflateEnd(&z);
  if (!whole) return std::nullopt;
  return out;
}

std::vector<std::uint8_t> zlib_deflate(std::span<const std::uint8_t> bytes, int level) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), level) != Z_OK) std::abort();
  out.resize(size);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::span<const std::uint8_t> rest(data + 2, size - 2);
  if (data[0] & 1) {
    const std::vector<std::uint8_t> packed = zlib_deflate(rest, data[1] % 10);
    const std::optional<std::vector<std::uint8_t>> ours = web::inflate_zlib(packed, kMaxSize);
    if (!ours || !std::equal(ours->begin(), ours->end(), rest.begin(), rest.end())) std::abort();
    return 0;
  }
  const std::span<const std::uint8_t> packed(data + 1, size - 1);
  const std::optional<std::vector<std::uint8_t>> ours = web::inflate_zlib(packed, kMaxSize);
  const std::optional<std::vector<std::uint8_t>> theirs = zlib_inflate(packed);
  if (ours.has_value() != theirs.has_value() || (ours && *ours != *theirs)) std::abort();
  return 0;
}
