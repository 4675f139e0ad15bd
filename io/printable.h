// Text we print that came from outside (a file name, above all) with its control bytes
// shown as escapes, so that a name cannot set a terminal's title or move its cursor.
#pragma once

#include <string>
#include <string_view>

namespace io {

// `text` with every C0 control byte and DEL written as \xHH (\n, \t, \r, \e for the common
// ones), a C1 control (U+0080 to U+009F in UTF-8) as \u0080..\u009F, and a byte that is not
// part of a well-formed UTF-8 sequence as \xHH. Everything else, UTF-8 letters included,
// is kept as it is.
std::string printable(std::string_view text);

}  // namespace io
