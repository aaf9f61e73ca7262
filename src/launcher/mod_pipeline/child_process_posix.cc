/*
 * Starts a child process with posix_spawnp, passes on what it prints and returns how it ended,
 * blocking the caller throughout. Both output streams of the child lead into one pipe, which is
 * read to its end before the child is waited for. That order matters: a child that fills the pipe
 * stops until someone reads, so waiting first could block both sides for good.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "src/launcher/mod_pipeline/child_process.h"

extern char** environ;

namespace qvr1::launcher {
namespace {

std::string ErrnoText(int error) { return "errno " + std::to_string(error); }

// An entry without '=' is taken as a name in full, because find returns npos and substr then runs
// to the end.
std::string_view VariableName(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// The launcher's environment without the variables `added` names, then `added`.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& added) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view name = VariableName(*entry);
    const bool replaced = std::any_of(added.begin(), added.end(),
                                      [&](const std::string& variable) { return VariableName(variable) == name; });
    // Dropping the inherited entry keeps a replaced name from appearing twice, where the child
    // might pick up the old value.
    if (!replaced) environment.emplace_back(*entry);
  }
  environment.insert(environment.end(), added.begin(), added.end());
  return environment;
}

// The pointers lead into the strings of `texts`, so that vector must outlive the result and stay
// unchanged. The closing null marks the end of the array for the spawn call.
std::vector<char*> NullTerminated(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Owns both ends of a pipe and closes whichever are still open when it goes out of scope, so early
// returns need no cleanup.
class Pipe {
 public:
  // O_CLOEXEC keeps the original descriptors out of the started program. The copies dup2 makes for
  // standard output and standard error do not inherit the flag and stay open.
  Pipe() { ok_ = ::pipe2(ends_, O_CLOEXEC) == 0; }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  bool ok() const { return ok_; }
  int read_end() const { return ends_[0]; }
  int write_end() const { return ends_[1]; }
  void CloseRead() { Close(ends_[0]); }
  void CloseWrite() { Close(ends_[1]); }

 private:
  static void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    // The -1 makes a second close do nothing; the number may by then belong to another open file.
    fd = -1;
  }
  int ends_[2] = {-1, -1};
  bool ok_ = false;
};

}  // namespace

ChildProcessResult RunChildProcess(const std::vector<std::string>& arguments,
                                   const std::vector<std::string>& environment,
                                   const std::function<void(std::string_view)>& on_output) {
  ChildProcessResult result;
  if (arguments.empty()) {
    result.start_error = ErrnoText(EINVAL);
    return result;
  }
  Pipe pipe;
  if (!pipe.ok()) {
    result.start_error = ErrnoText(errno);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe.write_end(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe.write_end(), STDERR_FILENO);
  std::vector<char*> argv = NullTerminated(arguments);
  const std::vector<std::string> child_environment = ChildEnvironment(environment);
  std::vector<char*> envp = NullTerminated(child_environment);
  pid_t pid = 0;
  // posix_spawnp returns the error number itself rather than reporting through errno.
  const int spawn_error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The launcher must give up its own write end before reading, or the read below would never see
  // the end of the output.
  pipe.CloseWrite();
  if (spawn_error != 0) {
    result.start_error = ErrnoText(spawn_error);
    return result;
  }
  result.started = true;
  char buffer[kChildOutputChunk];
  for (;;) {
    const ssize_t count = ::read(pipe.read_end(), buffer, sizeof(buffer));
    // A signal that interrupts the read is no end of the output, so the read is repeated.
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    on_output(std::string_view(buffer, static_cast<size_t>(count)));
  }
  pipe.CloseRead();
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    result.exit_code = static_cast<uint32_t>(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    // A process ended by signal 9 gives 137.
    result.exit_code = 128u + static_cast<uint32_t>(WTERMSIG(status));
  }
  return result;
}

}  // namespace qvr1::launcher
