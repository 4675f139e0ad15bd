// ansintro pack: what an art group released for an intro, in one zip: the EXE, its
// FILE_ID.DIZ, its stream as ANSI art, the page that plays it and a GIF, each under an 8.3
// name made from the EXE's SAUCE title, so that DOS can open what the zip holds.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "art/exe_credits.h"
#include "art/sauce.h"
#include "cli/commands.h"
#include "cli/output_file.h"
#include "cli/report.h"
#include "io/error.h"
#include "io/read_file.h"
#include "pack/file_id.h"
#include "pack/zip.h"
#include "web/page_writer.h"

namespace cli {
namespace {

// Seconds the pack's GIF stays on the credit before it loops, as README's GIF does.
constexpr double kPackGifHold = 6;

struct PackFlags {
  std::string exe = default_exe_path();
  std::string output;
};

// The pack's credits: the EXE's own SAUCE record, which `ansintro build` appends.
pack::Release release_of(const std::vector<std::uint8_t>& exe, const std::string& path) {
  const std::optional<art::Sauce> sauce = art::sauce_at_end(exe, path);
  pack::Release release;
  if (!sauce || sauce->data_type != art::kExecutableData) {
    say("pack", path + ": no SAUCE record, so FILE_ID.DIZ names no artist (ansintro build writes one)");
    release.title = std::filesystem::path(path).stem().string();
    return release;
  }
  const art::PictureCredits pictures = art::credits_from_comments(sauce->comments);
  release.title = sauce->title.empty() ? pictures.logo.title : sauce->title;
  release.author = sauce->author;
  release.group = sauce->group;
  release.date = sauce->date;
  release.board = pictures.board.title;
  return release;
}

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

int run_pack(const PackFlags& flags) {
  OutputPlan plan = std::move(plan_outputs({{"EXE", flags.exe}}, {{"-o", flags.output}}).front());
  std::vector<std::uint8_t> exe = io::read_file(flags.exe);
  const pack::Release release = release_of(exe, flags.exe);
  const std::string stem = pack::dos_stem(release.title);
  const bool has_page = !web::page_module().empty();
  if (!has_page) say("pack", "this ansintro was built without em++, so the pack holds no web page");

  TemporaryFolder scratch;
  std::vector<pack::ZipMember> members;
  members.push_back({stem + ".EXE", exe});
  members.push_back({"FILE_ID.DIZ", bytes_of(pack::file_id_diz(release, stem, has_page))});
  std::vector<std::string> renders = {".ANS", ".GIF"};
  if (has_page) renders.insert(renders.begin() + 1, ".HTM");
  for (const std::string& extension : renders) {
    const std::string rendered = scratch.file(stem + extension);
    render_file(flags.exe, rendered, extension == ".GIF" ? kPackGifHold : 0);
    members.push_back({stem + extension, io::read_file(rendered)});
  }
  const std::vector<std::uint8_t> zip = pack::zip_archive(members, release.date);
  OutputFile file(std::move(plan));
  file.write(zip);
  file.commit();
  say("pack", flags.output + ": " + std::to_string(members.size()) + " files, " + stem + ".*");
  return kExitOk;
}

}  // namespace

void add_pack_command(CLI::App& app, int& exit_code) {
  auto flags = std::make_shared<PackFlags>();
  auto* cmd = app.add_subcommand("pack", "Write a release pack: the EXE, FILE_ID.DIZ, the .ans, the page and a GIF in one .zip");
  cmd->add_option("EXE", flags->exe, "The executable to pack, made by ansintro build (default: the INTRO.EXE beside ansintro)");
  cmd->add_option("-o,--output", flags->output, "The .zip file to write")->required();
  cmd->footer(
      "Each file is named in 8.3 form from the EXE's SAUCE title (KILN.EXE, KILN.ANS, KILN.HTM, KILN.GIF), and "
      "FILE_ID.DIZ\n(at most 10 lines of 45 columns, CP437) credits the title, author, group, date and board from it. "
      "The GIF loops.\nThe same EXE gives the same zip on every machine: its files are dated by the SAUCE date.\n"
      "Exit codes: 0 written; 2 the executable cannot be read or run, or the zip cannot be written (nothing is left "
      "behind).\n" + std::string(kOutputFilesHelp));
  cmd->callback([flags, &exit_code] { exit_code = run_pack(*flags); });
}

}  // namespace cli
