/*
 * Builds a throwaway C: drive on the host, lets DOSBox run a batch file in it, and reads the drive
 * back into memory. The settings, the drive and the emulator's home share one temporary folder
 * that lasts only for the call, so nothing carries over between runs. The mount and the call of
 * the batch file go on the command line, while the commands themselves stay in the batch file.
 */
#include "tests/support/dosbox.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "tests/support/shell.h"

namespace dosbox {
namespace {

// Everything that could touch the host or wait for hardware is off.
std::string config(const std::string& cycles) {
  return "[sdl]\nfullscreen=false\noutput=surface\n"
         "[dosbox]\nmachine=svga_s3\nmemsize=16\n"
         "[cpu]\ncore=normal\ncputype=auto\ncycles=" + cycles + "\n"
         "[mixer]\nnosound=true\n"
         "[midi]\nmpu401=none\nmididevice=none\n"
         "[sblaster]\nsbtype=none\n"
         "[gus]\ngus=false\n"
         "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
         "[joystick]\njoysticktype=none\n"
         "[serial]\nserial1=disabled\nserial2=disabled\nserial3=disabled\nserial4=disabled\n"
         "[dos]\nxms=true\nems=true\numb=true\n"
         "[ipx]\nipx=false\n"
         "[autoexec]\n";
}

std::string upper(std::string s) {
  // The lambda takes unsigned char because toupper is undefined for negative values, which a plain
  // char above 7Fh can be.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

}  // namespace

// run() passes this on unchecked, so an empty result has to be handled before calling it.
std::string executable() {
#ifdef ANSINTRO_DOSBOX
  std::string path = ANSINTRO_DOSBOX;
  if (!path.empty() && std::filesystem::exists(path)) return path;
#endif
  return {};
}

Result run(const std::vector<std::string>& commands, const std::map<std::string, std::string>& files,
           const std::string& cycles, int timeout_seconds) {
  test_shell::TempFolder folder;
  const std::string drive = folder / "c";
  const std::string home = folder / "home";
  // Both folders must exist before the writes below, since write_file does not create parents.
  std::filesystem::create_directories(drive);
  std::filesystem::create_directories(home);
  test_shell::write_file(folder / "dosbox.conf", config(cycles));
  for (const auto& [name, bytes] : files) test_shell::write_file(drive + "/" + name, bytes);
  std::string batch;
  for (const auto& line : commands) batch += line + "\r\n";
  test_shell::write_file(drive + "/RUN.BAT", batch);

  // DOSBox drops -c options after the eleventh (and then never exits), so the work is in the
  // batch file.
  auto outcome = test_shell::run(
      {"timeout", std::to_string(timeout_seconds), executable(), "-conf", folder / "dosbox.conf",
       "-c", "mount c " + drive, "-c", "c:", "-c", "@echo off", "-c", "call RUN.BAT", "-c", "exit"},
      {"HOME=" + home, "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
  Result result;
  result.exit_code = outcome.exit_code;
  result.log = outcome.out + outcome.err;
  // Only the top level is read: subfolders are skipped, while RUN.BAT and the input files come
  // back too. A file named out.txt on the host is found under OUT.TXT.
  for (const auto& entry : std::filesystem::directory_iterator(drive)) {
    if (entry.is_regular_file()) {
      result.files[upper(entry.path().filename().string())] = test_shell::read_file(entry.path().string());
    }
  }
  return result;
}

}  // namespace dosbox
