#include "web/page_writer.h"

#include <nettle/base64.h>
#include <nettle/sha2.h>
#include <zlib.h>

#include <array>

#include "io/ascii_case.h"
#include "io/error.h"
#include "pc/cp437.h"

namespace web {
namespace {

constexpr std::string_view kCspMark = "@ANSINTRO_CSP@";
constexpr std::string_view kScriptMark = "@ANSINTRO_SCRIPT@";
constexpr std::string_view kRunMark = "@ANSINTRO_RUN@";

// zlib's format, which the browser's DecompressionStream("deflate") reads. The same bytes and
// level give the same output on every machine.
std::vector<std::uint8_t> compress(std::span<const std::uint8_t> bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw io::Error(io::kExitCannotRun, {}, "cannot compress the run data");
  out.resize(size);
  return out;
}

// `text` with the one `mark` in it replaced.
std::string replace_mark(std::string_view text, std::string_view mark, std::string_view with) {
  const std::size_t at = text.find(mark);
  if (at == std::string_view::npos || text.find(mark, at + 1) != std::string_view::npos)
    throw io::Error(io::kExitCannotRun, {}, "the page template does not hold " + std::string(mark) + " once");
  std::string out(text.substr(0, at));
  out += with;
  out += text.substr(at + mark.size());
  return out;
}

std::string base64_of(std::span<const std::uint8_t> bytes) {
  std::string text(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  nettle_base64_encode_raw(text.data(), bytes.size(), bytes.data());
  return text;
}

// A script element's text ends at the first "</script" whatever the script means; "<!--" can
// also change how the rest is read. Neither may occur in what we put there.
bool safe_in_script(std::string_view text) {
  const std::string lower = io::ascii_lower(text);
  return lower.find("</script") == std::string::npos && lower.find("<!--") == std::string::npos;
}

}  // namespace

std::string csp_hash(std::string_view text) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
  sha256_digest(&context, digest.size(), digest.data());
  return "'sha256-" + base64_of(digest) + "'";
}

Credit credit_of(const std::optional<art::Sauce>& sauce) {
  if (!sauce) return {};
  return {pc::utf8_of_cp437(sauce->title), pc::utf8_of_cp437(sauce->author), pc::utf8_of_cp437(sauce->group)};
}

std::string write_page(const PageData& data) {
  if (page_module().empty())
    throw io::Error(io::kExitCannotRun, {}, "this ansintro was built without emscripten, so it cannot write web pages "
                    "(scripts/install-deps.sh installs it; then build again)");
  const std::string run = base64_of(compress(encode_page_data(data)));
  std::string script(page_module());
  script += '\n';
  script += replace_mark(page_script(), kRunMark, run);
  if (!safe_in_script(script)) throw io::Error(io::kExitCannotRun, {}, "the page's script holds </script or <!--");

  // The policy names the template's one style element by the hash of its text.
  const std::string_view html = page_template();
  const std::size_t style_open = html.find("<style>"), style_close = html.find("</style>");
  if (style_open == std::string_view::npos || style_close < style_open)
    throw io::Error(io::kExitCannotRun, {}, "the page template has no <style> element");
  const std::size_t style_at = style_open + std::string_view("<style>").size();
  const std::string_view style = html.substr(style_at, style_close - style_at);
  const std::string csp = "default-src 'none'; script-src " + csp_hash(script) + " 'wasm-unsafe-eval'; style-src " +
                          csp_hash(style) + "; base-uri 'none'; form-action 'none'";
  return replace_mark(replace_mark(html, kCspMark, csp), kScriptMark, script);
}

}  // namespace web
