#include "stream/executable.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "io/bytes.h"
#include "pc/mz_header.h"

namespace stream {
namespace {

// MZ header fields that depend on the file's length; nothing else does, because the stream's
// data segment is the last thing in the image.
constexpr std::array kSizeFields = {pc::mz::kLastPageBytes, pc::mz::kPageCount, pc::mz::kMinExtraParagraphs};
using io::kParagraphBytes;
using pc::mz::kPageBytes;
using io::put_word;
using io::word_at;

// The template without its end mark: header, code, and the data segment's start.
std::span<const std::uint8_t> program_part() {
  auto t = program_template();
  return t.first(t.size() - 1);
}

// The load module (the file after the header) in whole paragraphs, as DOS rounds it.
std::size_t image_paragraphs(std::size_t file_size) {
  const std::size_t header = word_at(program_template(), pc::mz::kHeaderParagraphs) * kParagraphBytes;
  return (file_size - header + kParagraphBytes - 1) / kParagraphBytes;
}

// The size fields' values for a file of file_size bytes: its length in pages, and the memory
// DOS must add to the image. The program needs the same memory whatever the stream (code, the
// data segment's full 64 KiB and the stack past it), as the template's header says.
std::array<std::size_t, kSizeFields.size()> size_fields(std::size_t file_size) {
  const auto t = program_template();
  const std::size_t memory = image_paragraphs(t.size()) + word_at(t, pc::mz::kMinExtraParagraphs);
  return {file_size % kPageBytes, (file_size + kPageBytes - 1) / kPageBytes,
          memory - image_paragraphs(file_size)};
}

// What a stream must be to stand in the executable: within the size limit, no end mark inside.
void check_stream(std::span<const std::uint8_t> stream) {
  const std::string size_problem = console::stream_size_problem(stream.size());
  if (!size_problem.empty()) throw ExecutableError("the stream is " + size_problem);
  const std::size_t mark = console::end_mark_offset(stream);
  if (mark != stream.size()) {
    throw ExecutableError("the stream holds the end mark 24h at offset " + std::to_string(mark) +
                          "; DOS would stop writing there");
  }
}

}  // namespace

// The file's load image as its MZ header gives it: the bytes DOS loads; what follows is
// metadata. Nothing when the header's size is impossible or longer than the file.
std::size_t image_size(std::span<const std::uint8_t> exe) {
  const std::size_t last = word_at(exe, pc::mz::kLastPageBytes);
  const std::size_t pages = word_at(exe, pc::mz::kPageCount);
  if (pages == 0 || last >= kPageBytes) return 0;
  const std::size_t size = pages * kPageBytes - (last ? kPageBytes - last : 0);
  return size <= exe.size() ? size : 0;
}

std::vector<std::uint8_t> link_executable(std::span<const std::uint8_t> stream,
                                          std::span<const std::uint8_t> trailer) {
  check_stream(stream);
  if (!trailer.empty() && trailer.front() != kTrailerStart)
    throw std::logic_error("link_executable(): a trailer starts with SUB (1Ah)");
  auto program = program_part();
  std::vector<std::uint8_t> exe(program.begin(), program.end());
  exe.insert(exe.end(), stream.begin(), stream.end());
  exe.push_back(kEndMark);
  const auto values = size_fields(exe.size());
  for (std::size_t i = 0; i < kSizeFields.size(); ++i) put_word(exe, kSizeFields[i], values[i]);
  exe.insert(exe.end(), trailer.begin(), trailer.end());  // after the image: DOS never loads it
  return exe;
}

std::span<const std::uint8_t> load_image(std::span<const std::uint8_t> exe) {
  if (exe.size() < pc::mz::kFieldsBytes) return exe;
  const std::size_t size = image_size(exe);
  return size == 0 ? exe : exe.first(size);
}

std::vector<std::uint8_t> stream_of_executable(std::span<const std::uint8_t> file) {
  auto program = program_part();
  // What follows the load image is the metadata build appends, which begins with a SUB.
  const std::span<const std::uint8_t> exe = load_image(file);
  if (exe.size() < file.size() && file[exe.size()] != kTrailerStart) {
    throw ExecutableError("the file has " + std::to_string(file.size() - exe.size()) +
                          " bytes after its load image that are no SAUCE record");
  }
  if (exe.size() < program.size() + 1) {
    throw ExecutableError("the file is " + std::to_string(exe.size()) +
                          " bytes, shorter than the program itself (" +
                          std::to_string(program.size() + 1) + " bytes)");
  }
  // Everything but the size fields must be the template's.
  for (std::size_t at = 0; at < program.size(); ++at) {
    const bool size_field = std::any_of(kSizeFields.begin(), kSizeFields.end(), [at](std::size_t f) {
      return at == f || at == f + 1;
    });
    if (!size_field && exe[at] != program[at]) {
      throw ExecutableError("the file is not INTRO.EXE as ansintro builds it: its program part "
                            "differs from this version's program");
    }
  }
  const auto values = size_fields(exe.size());
  for (std::size_t i = 0; i < kSizeFields.size(); ++i) {
    if (word_at(exe, kSizeFields[i]) != values[i]) {
      throw ExecutableError("the MZ header's file size or memory does not match the file's "
                            "length of " + std::to_string(exe.size()) + " bytes");
    }
  }
  if (exe.back() != kEndMark) {
    throw ExecutableError("the file does not end with the end mark 24h");
  }
  auto stream = exe.subspan(program.size(), exe.size() - program.size() - 1);
  check_stream(stream);
  return {stream.begin(), stream.end()};
}

}  // namespace stream
