// Where every output file of every subcommand goes, and how it gets there. A regular file (or
// a missing one) is written under a temporary name in its folder and renamed into place only
// when complete, so a failed command leaves nothing behind; a symlink is followed and its
// target replaced in the target's own folder; a character device or a FIFO (/dev/null,
// /dev/stdout, a named pipe) is written straight through, never replaced; and nothing is
// created or replaced in /dev, /proc or /sys. An existing file keeps its mode; a new one gets
// 0666 less the umask. Temporary files are removed on the signals that would end the process.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// What every subcommand's help says of its output files.
inline constexpr const char* kOutputFilesHelp =
    "Outputs: a file is written whole, then renamed into place keeping an existing file's mode; a "
    "symlink's target is replaced; a device or FIFO (/dev/stdout, /dev/null) is written straight "
    "through; nothing new is made in /dev; an output may not be an input or another output.";

// A file a subcommand reads or writes, with the option that names it ("-o", "--logo", "EXE"),
// for messages.
struct NamedFile {
  std::string option;
  std::string path;
};

// An output, placed: checked before any byte is written.
struct OutputPlan {
  std::string option;      // "-o", "--save-stream", "--trace"
  std::string path;        // as given, for messages
  std::string target;      // the file replaced: `path` with every symlink followed
  bool straight_through;   // written in place (a device, a FIFO, anything in /dev): never renamed
  mode_t mode;             // the mode a replaced or new file gets
};

// Checks that each output can be placed (a name, an existing folder that we may write, not a
// folder itself, not a new file in /dev), and that no output is an input or another output
// (the same file by any spelling or hard link). Throws io::Error (exit 2) naming the file.
std::vector<OutputPlan> plan_outputs(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs);

// For a command whose standard output carries bytes of its own (`run`): standard output counts
// as one more output when it is a regular file, so an output that is that same file (the same
// device and inode: `run --trace X > X`) would be renamed over what standard output writes, and
// is refused. Throws io::Error (exit 2) naming the output.
void refuse_standard_output_among(const std::vector<OutputPlan>& plans);

// One output being written. Unless commit() succeeds, the temporary file is removed when this
// is destroyed (a device or FIFO keeps what was written to it).
class OutputFile {
 public:
  explicit OutputFile(OutputPlan plan);  // opens; throws io::Error (exit 2) naming the path
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Buffered; throws io::Error (exit 2) naming the path when a write fails.
  void write(std::span<const std::uint8_t> bytes);
  void write(std::string_view text);

  // Writes what is buffered, gives the file its mode, closes it (each checked) and renames it
  // into place. Throws io::Error naming the path when any of that fails.
  void commit();

 private:
  void flush();
  void fail(int error);

  OutputPlan plan_;
  std::string temp_path_;  // empty when written straight through
  int fd_ = -1;
  int cleanup_slot_ = -1;
  std::vector<std::uint8_t> buffer_;
  bool committed_ = false;
};

// A private folder under the system's temporary folder for files a command makes on its way
// to an output (the renders a release pack gathers): removed with what it holds when it goes,
// and by the same signal handler as the outputs' temporary files, so that no way of ending the
// command leaves it behind.
class TemporaryFolder {
 public:
  TemporaryFolder();  // throws io::Error (exit 2) when it cannot be made
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  // The path of a file `name` in the folder, which a signal then removes too.
  std::string file(const std::string& name);

 private:
  std::string path_;
  std::vector<int> slots_;
};

}  // namespace cli
