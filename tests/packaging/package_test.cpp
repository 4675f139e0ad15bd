// The Debian package, as `make deb` makes it: packed from this build with CPack, unpacked into a
// scratch root, its ansintro renders from there with the INTRO.EXE it installs; apt would
// install it here; its man page has a section for every subcommand; its bash completion
// completes subcommands, flags and file types.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/shell.h"

namespace {

namespace fs = std::filesystem;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Takes any run of spaces and newlines as one separator, so blank lines give no words. When the
// last word has no separator after it, end is npos: substr takes the rest and the next search ends
// the loop.
std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(" \n", at)) != std::string::npos) {
    const std::size_t end = text.find_first_of(" \n", at);
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// The subcommands `ansintro --help` lists.
std::vector<std::string> subcommands_of(const std::string& ansintro) {
  const std::string help = test_shell::run({ansintro, "--help"}).out;
  std::vector<std::string> names;
  const std::size_t list = help.find("Subcommands:\n");
  EXPECT_NE(list, std::string::npos) << help;
  // 13 is the length of the heading with its newline, which puts the position at the start of the
  // first listed line.
  std::size_t at = list + 13;
  // The list goes on as long as lines are indented by two spaces; a blank line or the next heading
  // ends it. The name runs from the indent to the next space.
  while (at < help.size() && help.compare(at, 2, "  ") == 0) {
    const std::size_t name_end = help.find(' ', at + 2);
    names.push_back(help.substr(at + 2, name_end - at - 2));
    at = help.find('\n', at) + 1;
  }
  return names;
}

// Packing is slow next to the checks, so the package is built and unpacked once for the suite and
// its folder and path are shared through static members. The tests read the unpacked root and
// write their own output outside it.
class DebianPackage : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Held by pointer so that the folder object is destroyed at the end of the suite and not at
    // process exit.
    packed_ = new test_shell::TempFolder;
    const auto cpack = test_shell::run({"cpack", "-G", "DEB", "--config", ANSINTRO_BINARY_DIR "/CPackConfig.cmake",
                                        "-B", packed_->path()});
    ASSERT_EQ(cpack.exit_code, 0) << cpack.out << cpack.err;
    // The package's file name is not assumed: the .deb at the top level of the scratch folder is
    // taken, and the search doesn't go into subfolders.
    for (const auto& entry : fs::directory_iterator(packed_->path()))
      if (entry.path().extension() == ".deb") deb_ = entry.path().string();
    ASSERT_FALSE(deb_.empty()) << cpack.out;
    // Extraction with -x only unpacks the files: nothing is registered with dpkg and no maintainer
    // script runs.
    const auto unpacked = test_shell::run({"dpkg-deb", "-x", deb_, *packed_ / "root"});
    ASSERT_EQ(unpacked.exit_code, 0) << unpacked.err;
  }
  static void TearDownTestSuite() {
    delete packed_;
    packed_ = nullptr;
  }
  // The path must begin with a slash, as it is appended straight to "root": "/usr/bin/ansintro"
  // becomes root/usr/bin/ansintro in the scratch folder.
  static std::string root(const std::string& path) { return *packed_ / ("root" + path); }

  // What the completion offers for the words of a command line, the last being completed.
  static std::vector<std::string> completed(const std::vector<std::string>& words, const std::string& folder) {
    std::string line;
    // Quoting keeps an empty last word as an element of COMP_WORDS. Unquoted it would vanish, and
    // COMP_CWORD would point at the word before it.
    for (const std::string& word : words) line += " " + test_shell::quote(word);
    // Does by hand what bash does on Tab: fills COMP_WORDS and COMP_CWORD, calls the completion
    // function and reads COMPREPLY. It changes folder first because file names are offered from
    // the current one. The steps are chained with &&, so a failure in an early one shows in the
    // exit code. With no offers printf still prints one empty line, which words_of drops.
    const std::string script = "cd " + test_shell::quote(folder) + " && source " +
                               test_shell::quote(root("/usr/share/bash-completion/completions/ansintro")) +
                               " && COMP_WORDS=(" + line + ") && COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && _ansintro"
                               " && printf '%s\\n' \"${COMPREPLY[@]}\" | sort";
    const auto r = test_shell::run({"bash", "--norc", "-c", script});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return words_of(r.out);
  }

  static test_shell::TempFolder* packed_;
  static std::string deb_;
};

test_shell::TempFolder* DebianPackage::packed_ = nullptr;
std::string DebianPackage::deb_;

TEST_F(DebianPackage, InstallsTheToolThatRendersFromItsOwnRoot) {
  const std::string depends = test_shell::run({"dpkg-deb", "-f", deb_, "Depends"}).out;
  EXPECT_TRUE(has(depends, "libx86emu3")) << depends;
  EXPECT_TRUE(has(depends, "libzip4")) << depends;
  EXPECT_TRUE(has(depends, "fonts-pc | console-data")) << depends;
  // apt resolves every dependency on this machine without installing anything.
  const auto apt = test_shell::run({"apt-get", "install", "--simulate", deb_});
  EXPECT_EQ(apt.exit_code, 0) << apt.out << apt.err;
  // In a simulation apt prints an "Inst" line for each package it would install.
  EXPECT_TRUE(has(apt.out, "Inst ansintro")) << apt.out;

  const std::string ansintro = root("/usr/bin/ansintro");
  const auto version = test_shell::run({ansintro, "--version"});
  // Both outputs are compared whole, including the newline each ends with.
  EXPECT_EQ(version.out, "ansintro " + test_shell::run({"dpkg-deb", "-f", deb_, "Version"}).out);
  // The default INTRO.EXE is the package's own, in /usr/share/ansintro beside /usr/bin.
  const auto rendered = test_shell::run({ansintro, "render", "-o", *packed_ / "end.png"});
  ASSERT_EQ(rendered.exit_code, 0) << rendered.err;
  // A PNG file starts with the byte 89h, followed by these three letters.
  EXPECT_EQ(test_shell::read_file(*packed_ / "end.png").substr(1, 3), "PNG");
  EXPECT_TRUE(fs::exists(root("/usr/share/doc/ansintro/README.md")));
}

TEST_F(DebianPackage, ManPageHasASectionForEverySubcommand) {
  // The fixed width and locale keep the line breaks and characters of the formatted page from
  // depending on the terminal that runs the test.
  const auto man = test_shell::run({"man", "-l", root("/usr/share/man/man1/ansintro.1.gz")},
                                   {"MANWIDTH=80", "LC_ALL=C.UTF-8"});
  ASSERT_EQ(man.exit_code, 0) << man.err;
  const std::vector<std::string> subcommands = subcommands_of(root("/usr/bin/ansintro"));
  // Without a lower bound an empty list would pass, since the loop below would check nothing.
  EXPECT_GE(subcommands.size(), 6u);
  for (const std::string& name : subcommands) {
    std::string title = "ANSINTRO ";
    // Holds for the letters a to z only, so a subcommand with a hyphen or digit in its name would
    // need another conversion here.
    for (const char c : name) title += static_cast<char>(c - 'a' + 'A');
    // The newlines on both sides require the title to stand alone and unindented, as a heading
    // does, and not merely to occur in the text.
    EXPECT_TRUE(has(man.out, "\n" + title + "\n")) << title;
    EXPECT_TRUE(has(man.out, "ansintro " + name + " [OPTIONS]")) << name;
  }
  EXPECT_TRUE(has(man.out, "--no-output-limit")) << "a flag of run, from its own help";
}

TEST_F(DebianPackage, CompletionCompletesSubcommandsFlagsAndFileTypes) {
  test_shell::TempFolder folder;
  // One file of each kind, so that each expected list below also shows which kinds are left out.
  for (const char* name : {"run.gif", "still.png", "notes.txt", "MINE.EXE", "logo.ans"})
    test_shell::write_file(folder / name, std::string("x"));
  // A folder is expected wherever a file name is completed, since the wanted file may lie inside
  // it.
  fs::create_directory(folder / "art");
  using Words = std::vector<std::string>;
  EXPECT_EQ(completed({"ansintro", "r"}, folder.path()), (Words{"render", "run"}));
  // An empty word offers every subcommand; the count is compared with the one in the tool's own
  // help, so a new subcommand missing from the completion fails here.
  EXPECT_EQ(completed({"ansintro", ""}, folder.path()).size(), subcommands_of(root("/usr/bin/ansintro")).size());
  EXPECT_EQ(completed({"ansintro", "render", "--lo"}, folder.path()), (Words{"--logo", "--loop"}));
  EXPECT_EQ(completed({"ansintro", "render", "-o", ""}, folder.path()), (Words{"art", "logo.ans", "run.gif", "still.png"}));
  EXPECT_EQ(completed({"ansintro", "build", "--logo", ""}, folder.path()), (Words{"art", "logo.ans"}));
  // The value of --seed is not a file, so not even the folder is offered.
  EXPECT_EQ(completed({"ansintro", "build", "--seed", ""}, folder.path()), Words{});
  // None of the five files is offered as a pack output, which leaves only the folder.
  EXPECT_EQ(completed({"ansintro", "pack", "-o", ""}, folder.path()), (Words{"art"}));
}

}  // namespace
