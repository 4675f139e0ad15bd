#include "cli/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "io/ending_signals.h"
#include "io/error.h"

namespace cli {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kBufferBytes = 1 << 16;
constexpr int kMaxSymlinks = 40;  // as the kernel's own limit (ELOOP)
// Folders of the system's devices and its views of processes: we write only to what is there.
constexpr std::array<std::string_view, 3> kSystemFolders = {"dev", "proc", "sys"};

io::Error cannot_write(const std::string& path, const std::string& why) {
  return io::file_problem(path, "cannot write: " + why);
}
io::Error cannot_write(const std::string& path, int error) { return cannot_write(path, std::strerror(error)); }

// ---- Temporary files removed on a signal ----------------------------------------------------
// A fixed table the handler can read without allocating; a command has two outputs at most.
struct CleanupSlot {
  volatile std::sig_atomic_t used;
  char path[PATH_MAX];
};
std::array<CleanupSlot, 8> g_cleanup{};

void remove_temporaries(int signal) {
  // Files first, then the folders that held them (a scratch folder is a temporary too).
  for (CleanupSlot& slot : g_cleanup)
    if (slot.used) ::unlink(slot.path);
  for (CleanupSlot& slot : g_cleanup)
    if (slot.used) ::rmdir(slot.path);
  // End as the signal would have: it is blocked while we run, and delivered on return.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void install_cleanup_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = remove_temporaries;
  action.sa_mask = io::ending_signal_set();
  for (const int s : io::ending_signals()) {
    struct sigaction previous {};
    // A signal the caller chose to ignore (nohup) or handles itself stays as it is.
    if (sigaction(s, nullptr, &previous) == 0 && previous.sa_handler == SIG_DFL) sigaction(s, &action, nullptr);
  }
}

// Holds the ending signals off while a temporary file is made and noted, so that none can
// come between the two.
class SignalsHeld {
 public:
  SignalsHeld() {
    const sigset_t set = io::ending_signal_set();
    sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }

 private:
  sigset_t saved_;
};

int note_temporary(const std::string& path) {
  install_cleanup_handlers();
  if (path.size() >= PATH_MAX) return -1;
  for (std::size_t i = 0; i < g_cleanup.size(); ++i) {
    if (g_cleanup[i].used) continue;
    std::memcpy(g_cleanup[i].path, path.c_str(), path.size() + 1);
    g_cleanup[i].used = 1;
    return static_cast<int>(i);
  }
  return -1;  // more temporaries at once than ever happens: this one is not cleaned on a signal
}

void forget_temporary(int slot) {
  if (slot >= 0) g_cleanup[static_cast<std::size_t>(slot)].used = 0;
}

// ---- Placing an output ----------------------------------------------------------------------

std::string folder_of(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

// True when `path`'s folder is /dev, /proc or /sys or lies in one, by its real location.
bool in_system_folder(const std::string& path) {
  std::error_code error;
  fs::path folder = fs::weakly_canonical(fs::absolute(folder_of(path), error), error);
  if (error) return false;
  auto part = folder.begin();
  if (part == folder.end() || ++part == folder.end()) return false;  // "/" itself
  const std::string first = part->string();
  return std::find(kSystemFolders.begin(), kSystemFolders.end(), first) != kSystemFolders.end();
}

mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

OutputPlan plan_output(const NamedFile& output) {
  const std::string& path = output.path;
  if (path.empty()) {
    throw io::command_problem(output.option + " names no file; give the name of the file to write");
  }
  OutputPlan plan{output.option, path, path, false, 0};

  // What the name finally reaches, as the kernel follows it (which also sees through
  // /dev/stdout to a pipe or a terminal).
  struct stat reached {};
  const bool exists = ::stat(path.c_str(), &reached) == 0;
  if (!exists && errno != ENOENT) throw cannot_write(path, errno);
  if (exists && S_ISDIR(reached.st_mode)) throw cannot_write(path, "it is a folder");
  if (exists && (S_ISCHR(reached.st_mode) || S_ISFIFO(reached.st_mode))) {
    plan.straight_through = true;
    return plan;
  }
  if (exists && !S_ISREG(reached.st_mode)) {
    throw cannot_write(path, "it is neither a file, a character device nor a FIFO");
  }

  // A regular or missing file: follow each symlink by hand to the name to replace.
  bool system = in_system_folder(path);
  for (int hops = 0;; ++hops) {
    struct stat link {};
    if (::lstat(plan.target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
    if (hops == kMaxSymlinks) throw cannot_write(path, std::strerror(ELOOP));
    std::error_code error;
    const fs::path to = fs::read_symlink(plan.target, error);
    if (error) throw cannot_write(path, error.message());
    plan.target = to.is_absolute() ? to.string() : (fs::path(folder_of(plan.target)) / to).string();
    system = system || in_system_folder(plan.target);
  }
  if (system) {
    // Write to what is there (a file reached through /dev/stdout, say); never add to /dev.
    if (!exists) throw cannot_write(path, "no new file is made in " + folder_of(plan.target));
    plan.target = path;
    plan.straight_through = true;
    return plan;
  }

  const std::string folder = folder_of(plan.target);
  std::error_code error;
  if (!fs::is_directory(folder, error)) throw cannot_write(path, "the folder " + folder + " does not exist");
  if (::access(folder.c_str(), W_OK) != 0) throw cannot_write(path, "the folder " + folder + " is not writable");
  const long name_max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  const std::string name = fs::path(plan.target).filename().string();
  if (name_max > 0 && name.size() > static_cast<std::size_t>(name_max)) throw cannot_write(path, std::strerror(ENAMETOOLONG));
  plan.mode = exists ? (reached.st_mode & 07777) : new_file_mode();
  return plan;
}

// Two names for one file: the same node when both exist, or the same place when not yet.
bool same_file(const std::string& a, const std::string& b) {
  std::error_code error;
  if (fs::exists(a, error) && fs::exists(b, error)) return fs::equivalent(a, b, error) && !error;
  const fs::path real_a = fs::weakly_canonical(fs::absolute(a, error), error);
  const fs::path real_b = fs::weakly_canonical(fs::absolute(b, error), error);
  return !error && real_a == real_b;
}

}  // namespace

std::vector<OutputPlan> plan_outputs(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs) {
  std::vector<OutputPlan> plans;
  for (const NamedFile& output : outputs) {
    OutputPlan plan = plan_output(output);
    for (const NamedFile& input : inputs) {
      if (!input.path.empty() && same_file(plan.target, input.path)) {
        throw io::file_problem(output.path, output.option + " would overwrite the input " + input.option + " " + input.path);
      }
    }
    for (const OutputPlan& other : plans) {
      if (same_file(plan.target, other.target)) {
        throw io::file_problem(output.path, output.option + " and " + other.option + " " + other.path +
                                                " name the same file");
      }
    }
    plans.push_back(std::move(plan));
  }
  return plans;
}

void refuse_standard_output_among(const std::vector<OutputPlan>& plans) {
  struct stat out {};
  if (::fstat(STDOUT_FILENO, &out) != 0 || !S_ISREG(out.st_mode)) return;
  for (const OutputPlan& plan : plans) {
    struct stat reached {};
    if (::stat(plan.target.c_str(), &reached) == 0 && reached.st_dev == out.st_dev && reached.st_ino == out.st_ino)
      throw io::file_problem(plan.path, plan.option + " and standard output name the same file");
  }
}

OutputFile::OutputFile(OutputPlan plan) : plan_(std::move(plan)) {
  if (plan_.straight_through) {
    fd_ = ::open(plan_.target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd_ < 0) throw cannot_write(plan_.path, errno);
    return;
  }
  const std::string folder = folder_of(plan_.target);
  const std::string pattern = (fs::path(folder) / ".ansintro-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const SignalsHeld held;
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) throw io::file_problem(plan_.path, "cannot create a file in " + folder + ": " + std::strerror(errno));
  temp_path_ = name.data();
  cleanup_slot_ = note_temporary(temp_path_);
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temp_path_.empty()) {
    const SignalsHeld held;
    ::unlink(temp_path_.c_str());
    forget_temporary(cleanup_slot_);
  }
}

void OutputFile::fail(int error) { throw cannot_write(plan_.path, error); }

void OutputFile::flush() {
  std::size_t written = 0;
  while (written < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + written, buffer_.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    written += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

void OutputFile::write(std::span<const std::uint8_t> bytes) {
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  if (buffer_.size() >= kBufferBytes) flush();
}

void OutputFile::write(std::string_view text) {
  write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void OutputFile::commit() {
  flush();
  if (!temp_path_.empty() && ::fchmod(fd_, plan_.mode) != 0) fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) fail(errno);
  if (temp_path_.empty()) {
    committed_ = true;
    return;
  }
  const SignalsHeld held;
  if (std::rename(temp_path_.c_str(), plan_.target.c_str()) != 0) fail(errno);
  committed_ = true;
  forget_temporary(cleanup_slot_);
}


TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ansintro-XXXXXX").string();
  {
    SignalsHeld held;
    if (::mkdtemp(pattern.data()) == nullptr) throw cannot_write(pattern, errno);
    slots_.push_back(note_temporary(pattern));
  }
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  for (const int slot : slots_) forget_temporary(slot);
}

std::string TemporaryFolder::file(const std::string& name) {
  const std::string path = path_ + "/" + name;
  slots_.push_back(note_temporary(path));
  return path;
}

}  // namespace cli
