# cmake -DINPUT=file -DOUTPUT=file.cpp -P embed_template.cmake
# Writes a C++ source that holds INPUT as the byte array behind stream::program_template().
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT} by startup/embed_template.cmake; do not edit.\n"
"#include <cstdint>\n"
"#include <span>\n\n"
"#include \"stream/executable.h\"\n\n"
"namespace stream {\n"
"namespace {\n"
"constexpr std::uint8_t kTemplate[${byte_count}] = {\n  ${bytes}\n};\n"
"}  // namespace\n\n"
"std::span<const std::uint8_t> program_template() { return kTemplate; }\n\n"
"}  // namespace stream\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
