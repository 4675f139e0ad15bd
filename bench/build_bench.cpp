// `ansintro build` from the two built-in pictures to INTRO.EXE, as a whole process: start-up,
// picture import, scene phases, encoding, stream check, linking and the file write.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// POSIX leaves this declaration to the program; it hands the child our own environment.
extern char** environ;

namespace {

void BM_BuildIntroFromPictures(benchmark::State& state) {
  // The process id keeps benchmarks that run at the same time out of each other's directory.
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("ansintro-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(out);
  std::string exe = ANSINTRO_BINARY_DIR "/ansintro";
  std::string build = "build", flag = "-o", target = (out / "INTRO.EXE").string();
  // argv needs writable char pointers, so the strings are named locals that outlive the loop.
  char* argv[] = {exe.data(), build.data(), flag.data(), target.data(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid;
    if (posix_spawn(&pid, exe.c_str(), &quiet, nullptr, argv, environ) != 0) {
      state.SkipWithError("cannot start ansintro");
      // Leaves the loop rather than the function, so the clean-up below still runs.
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit code means something only after a normal exit, so that is tested first.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("ansintro build failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&quiet);
  std::filesystem::remove_all(out);
}
// Wall time is measured because the work happens in a child process, outside this one's own CPU
// time.
BENCHMARK(BM_BuildIntroFromPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
