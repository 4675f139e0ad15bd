# cmake -DLOGO=logo.ans -DBOARD=board.ans -DOUTPUT=file.cpp -P embed_pictures.cmake
# Writes a C++ source holding the two built-in pictures, so that ansintro needs no file of
# them at run time.
function(byte_array file out_bytes out_count)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR count "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n  " bytes "${bytes}")
  set(${out_bytes} "${bytes}" PARENT_SCOPE)
  set(${out_count} "${count}" PARENT_SCOPE)
endfunction()

byte_array("${LOGO}" logo_bytes logo_count)
byte_array("${BOARD}" board_bytes board_count)
file(WRITE "${OUTPUT}.tmp"
"// Generated from logo.ans and board.ans by stream/embed_pictures.cmake; do not edit.\n"
"#include \"stream/builtin_pictures.h\"\n\n"
"namespace stream {\n"
"namespace {\n"
"constexpr std::uint8_t kLogo[${logo_count}] = {\n  ${logo_bytes}\n};\n"
"constexpr std::uint8_t kBoard[${board_count}] = {\n  ${board_bytes}\n};\n"
"}  // namespace\n\n"
"std::span<const std::uint8_t> builtin_logo() { return kLogo; }\n"
"std::span<const std::uint8_t> builtin_board() { return kBoard; }\n\n"
"}  // namespace stream\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
