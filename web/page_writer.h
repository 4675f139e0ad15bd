// Writes the web page of a run: one self-contained HTML file (web/page.html) holding its script
// (web/page.js), the WebAssembly module built from console/, the playback and the rasteriser,
// and the run itself as compressed base64 data.
#pragma once

#include <string>
#include <string_view>

#include "art/picture.h"
#include "web/page_data.h"

namespace web {

// The parts built into ansintro (web/CMakeLists.txt). page_module() is empty when ansintro was
// built without emscripten.
std::string_view page_template();
std::string_view page_script();
std::string_view page_module();

// How a Content-Security-Policy names an inline script or style: 'sha256-' and the base64 of
// the SHA-256 of its text (nettle's).
std::string csp_hash(std::string_view text);

// A picture's SAUCE credit, CP437 turned into UTF-8; all empty without a record.
Credit credit_of(const std::optional<art::Sauce>& sauce);

// The page's HTML. Its Content-Security-Policy allows no network access, and no script or
// style but the page's own, named by their SHA-256. Throws io::Error (exit 2, no file named).
std::string write_page(const PageData& data);

}  // namespace web
