#include "stream/executable.h"

#include <algorithm>
#include <string>

namespace stream {
namespace {

// MZ header fields that depend on the file's length; nothing else does, because the stream's
// data segment is the last thing in the image.
constexpr std::size_t kLastPageBytesField = 2;
constexpr std::size_t kPageCountField = 4;
constexpr std::size_t kPageSize = 512;

void put_word(std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t value) {
  bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

std::size_t word_at(std::span<const std::uint8_t> bytes, std::size_t at) {
  return bytes[at] | (static_cast<std::size_t>(bytes[at + 1]) << 8);
}

void set_file_size(std::vector<std::uint8_t>& exe) {
  put_word(exe, kLastPageBytesField, exe.size() % kPageSize);
  put_word(exe, kPageCountField, (exe.size() + kPageSize - 1) / kPageSize);
}

// The template without its end mark: header, code, stack, and the data segment's start.
std::span<const std::uint8_t> program_part() {
  auto t = program_template();
  return t.first(t.size() - 1);
}

}  // namespace

std::vector<std::uint8_t> link_executable(std::span<const std::uint8_t> stream) {
  if (stream.size() > kMaxStreamBytes) {
    throw ExecutableError("the stream is " + std::to_string(stream.size()) + " bytes, " +
                          std::to_string(stream.size() - kMaxStreamBytes) +
                          " over the limit of " + std::to_string(kMaxStreamBytes) +
                          " (stream and end mark must fit one 64 KiB segment)");
  }
  auto mark = std::find(stream.begin(), stream.end(), kEndMark);
  if (mark != stream.end()) {
    throw ExecutableError("the stream holds the end mark 24h at offset " +
                          std::to_string(mark - stream.begin()) +
                          "; DOS would stop writing there");
  }
  auto program = program_part();
  std::vector<std::uint8_t> exe(program.begin(), program.end());
  exe.insert(exe.end(), stream.begin(), stream.end());
  exe.push_back(kEndMark);
  set_file_size(exe);
  return exe;
}

std::vector<std::uint8_t> stream_of_executable(std::span<const std::uint8_t> exe) {
  auto program = program_part();
  if (exe.size() < program.size() + 1) {
    throw ExecutableError("the file is " + std::to_string(exe.size()) +
                          " bytes, shorter than the program itself (" +
                          std::to_string(program.size() + 1) + " bytes)");
  }
  // Everything but the two size fields must be the template's.
  auto differs = [&](std::size_t from, std::size_t to) {
    return !std::equal(program.begin() + static_cast<std::ptrdiff_t>(from),
                       program.begin() + static_cast<std::ptrdiff_t>(to),
                       exe.begin() + static_cast<std::ptrdiff_t>(from));
  };
  if (differs(0, kLastPageBytesField) || differs(kPageCountField + 2, program.size())) {
    throw ExecutableError("the file is not INTRO.EXE as ansintro builds it: its program part "
                          "differs from this version's program");
  }
  if (word_at(exe, kLastPageBytesField) != exe.size() % kPageSize ||
      word_at(exe, kPageCountField) != (exe.size() + kPageSize - 1) / kPageSize) {
    throw ExecutableError("the MZ header's file size does not match the file's length of " +
                          std::to_string(exe.size()) + " bytes");
  }
  if (exe.back() != kEndMark) {
    throw ExecutableError("the file does not end with the end mark 24h");
  }
  auto stream = exe.subspan(program.size(), exe.size() - program.size() - 1);
  auto mark = std::find(stream.begin(), stream.end(), kEndMark);
  if (mark != stream.end()) {
    throw ExecutableError("the stream holds the end mark 24h at offset " +
                          std::to_string(mark - stream.begin()));
  }
  if (stream.size() > kMaxStreamBytes) {
    throw ExecutableError("the stream is " + std::to_string(stream.size()) + " bytes, " +
                          std::to_string(stream.size() - kMaxStreamBytes) + " over the limit");
  }
  return {stream.begin(), stream.end()};
}

}  // namespace stream
