// The MZ executable header as DOS reads it: where its little-endian word fields stand, and the
// page it counts the file's length in. The harness's loader reads these fields and the
// executable's linker writes the ones that follow the file's length.
#pragma once

#include <cstddef>

namespace pc::mz {

inline constexpr std::size_t kLastPageBytes = 2;      // bytes in the last page, 0 for a full one
inline constexpr std::size_t kPageCount = 4;          // pages of the file, the last one partial
inline constexpr std::size_t kRelocationCount = 6;
inline constexpr std::size_t kHeaderParagraphs = 8;   // the header's size; the load module follows
inline constexpr std::size_t kMinExtraParagraphs = 10;  // memory needed beyond the load module
inline constexpr std::size_t kInitialSs = 14;         // relative to the load segment
inline constexpr std::size_t kInitialSp = 16;
inline constexpr std::size_t kInitialIp = 20;
inline constexpr std::size_t kInitialCs = 22;         // relative to the load segment
inline constexpr std::size_t kRelocationTable = 24;   // offset of the table in the file
inline constexpr std::size_t kFieldsBytes = 28;       // the fields DOS reads, up to the overlay number

inline constexpr std::size_t kPageBytes = 512;
inline constexpr std::size_t kRelocationBytes = 4;    // offset word, segment word

}  // namespace pc::mz
