// Unpacks zlib's format (RFC 1950 around RFC 1951 deflate), as zlib's compress2 writes it.
// The page's WebAssembly unpacks its run data with this in the same step as it reads it, so the
// page is ready in one synchronous step and needs no DecompressionStream; emscripten's own zlib
// port would be fetched from the network at build time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace web {

// The unpacked bytes; empty when the input is damaged (a bad header, code or distance, cut
// short, a wrong checksum) or would unpack to more than `max_size` bytes.
std::optional<std::vector<std::uint8_t>> inflate_zlib(std::span<const std::uint8_t> packed, std::size_t max_size);

}  // namespace web
