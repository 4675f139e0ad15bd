// `ansintro render FILE.ans -o x.png` against `ansilove -o y.png FILE.ans`, whole process, on
// the same files: a 25-row BBS menu and a piece of 400 rows. Both files are drawn here, our
// own: box lines, shaded blocks and colour changes on every few cells, as art packs hold.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string kDir = ANSINTRO_BINARY_DIR;

std::string sgr(int bright, int fg, int bg) {
  return "\x1b[0;" + std::string(bright ? "1;" : "") + std::to_string(30 + fg) + ";" + std::to_string(40 + bg) + "m";
}

// A framed menu of 24 rows, the last row left free, as menus keep it for the prompt.
std::string menu_art() {
  std::string art = "\x1b[0m\x1b[2J";
  // Every row fills all 80 columns, so it needs no line end: the cursor moves on at column 80.
  art += sgr(1, 6, 4) + "\xC9" + std::string(78, '\xCD') + "\xBB";
  for (int row = 2; row <= 23; ++row) {
    art += sgr(1, 6, 4) + "\xBA" + sgr(0, 7, 0);
    for (int col = 2; col <= 79; ++col) {
      const int shade = (row * 7 + col * 3) % 11;
      if (col % 20 == 4 && col + 2 <= 79) {
        art += sgr(1, 3, 0) + "[" + static_cast<char>('A' + row) + "]" + sgr(0, 7, 0);
        col += 2;
      } else if (shade < 3) {
        art += sgr(row % 2, (col / 9) % 8, 0) + std::string(1, static_cast<char>(0xB0 + shade)) + sgr(0, 7, 0);
      } else {
        art += col % 13 == 0 ? '\xFE' : ' ';
      }
    }
    art += sgr(1, 6, 4) + "\xBA";
  }
  art += sgr(1, 6, 4) + "\xC8" + std::string(78, '\xCD') + "\xBC" + "\x1b[0m";
  return art;
}

// A long piece: rows of shaded blocks that drift in colour, CR LF after each.
std::string tall_art(int rows) {
  std::string art = "\x1b[0m\x1b[2J";
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= 79; ++col) {
      if ((col + row) % 6 == 0) art += sgr((row / 5) % 2, (row / 10 + col / 16) % 8, (row / 37) % 8);
      const int shade = (row * col + row) % 4;  // the three shades B0h-B2h, and the full block
      art += shade == 3 ? '\xDB' : static_cast<char>(0xB0 + shade);
    }
    art += "\x1b[0m\r\n";
  }
  return art;
}

const std::string& art_file(int which) {
  static const std::string files[] = {
      [] {
        const std::string path = kDir + "/bench_menu.ans";
        std::ofstream(path, std::ios::binary) << menu_art();
        return path;
      }(),
      [] {
        const std::string path = kDir + "/bench_tall.ans";
        std::ofstream(path, std::ios::binary) << tall_art(400);
        return path;
      }(),
  };
  return files[which];
}

// Runs a program to its end with its output silenced; false when it cannot start or fails.
bool run_quietly(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool started = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&quiet);
  if (!started) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Argument 0: the 25-row menu; 1: the 400-row piece.
void BM_AnsintroRenderArt(benchmark::State& state) {
  const std::string& ans = art_file(static_cast<int>(state.range(0)));
  for (auto _ : state)
    if (!run_quietly({kDir + "/ansintro", "render", ans, "-o", kDir + "/bench_art_ansintro.png"})) {
      state.SkipWithError("ansintro render failed");
      return;
    }
}
BENCHMARK(BM_AnsintroRenderArt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AnsiloveRenderArt(benchmark::State& state) {
  const std::string& ans = art_file(static_cast<int>(state.range(0)));
  for (auto _ : state)
    if (!run_quietly({"ansilove", "-o", kDir + "/bench_art_ansilove.png", ans})) {
      state.SkipWithError("ansilove failed or is not installed (Debian package ansilove)");
      return;
    }
}
BENCHMARK(BM_AnsiloveRenderArt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
