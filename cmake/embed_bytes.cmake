# cmake -DOUTPUT=file.cpp -DHEADER=dir/header.h -DNAMESPACE=ns -DAS=bytes|text
#       -DPARTS=name=file[;name=file...] -P embed_bytes.cmake
# Writes a C++ source that holds each file's bytes behind a function `name()` declared in
# HEADER: std::span<const std::uint8_t> for AS=bytes, std::string_view for AS=text. An empty
# file name gives an empty part. In add_custom_command, separate the parts with $<SEMICOLON>.
cmake_minimum_required(VERSION 3.25)  # today's policies: a quoted word in if() is not a variable
foreach(required OUTPUT HEADER NAMESPACE AS PARTS)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "embed_bytes.cmake: -D${required}=... is missing")
  endif()
endforeach()
if(AS STREQUAL "bytes")
  set(return_type "std::span<const std::uint8_t>")
  set(type_include "#include <cstdint>\n#include <span>\n")
elseif(AS STREQUAL "text")
  set(return_type "std::string_view")
  set(type_include "#include <cstdint>\n#include <string_view>\n")
else()
  message(FATAL_ERROR "embed_bytes.cmake: AS is bytes or text, not '${AS}'")
endif()

set(arrays "")
set(accessors "")
set(sources "")
set(index 0)
foreach(part IN LISTS PARTS)
  string(FIND "${part}" "=" equals)
  if(equals LESS 1)
    message(FATAL_ERROR "embed_bytes.cmake: a part is name=file, not '${part}'")
  endif()
  string(SUBSTRING "${part}" 0 ${equals} name)
  math(EXPR file_start "${equals} + 1")
  string(SUBSTRING "${part}" ${file_start} -1 file)

  set(hex "")
  if(NOT file STREQUAL "")
    file(READ "${file}" hex HEX)
    get_filename_component(file_name "${file}" NAME)
    list(APPEND sources "${file_name}")
  endif()
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  # Sixteen bytes a line; an empty part keeps one zero byte, as C++ has no empty arrays.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," array_text "${hex}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n  " array_text "${array_text}")
  if(size EQUAL 0)
    set(array_text "0")
  endif()

  string(APPEND arrays "constexpr std::uint8_t kPart${index}[] = {\n  ${array_text}\n};\n")
  if(AS STREQUAL "bytes")
    string(APPEND accessors "${return_type} ${name}() { return {kPart${index}, ${size}}; }\n")
  else()
    string(APPEND accessors
      "${return_type} ${name}() { return {reinterpret_cast<const char*>(kPart${index}), ${size}}; }\n")
  endif()
  math(EXPR index "${index} + 1")
endforeach()

list(JOIN sources ", " source_names)
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${source_names} by cmake/embed_bytes.cmake; do not edit.\n"
"${type_include}\n"
"#include \"${HEADER}\"\n\n"
"namespace ${NAMESPACE} {\n"
"namespace {\n"
"${arrays}"
"}  // namespace\n\n"
"${accessors}\n"
"}  // namespace ${NAMESPACE}\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
