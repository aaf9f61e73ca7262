#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "src/launcher/mod_pipeline/child_process.h"

extern char** environ;

namespace qvr1::launcher {
namespace {

std::string ErrnoText(int error) { return "errno " + std::to_string(error); }

class Pipe {
 public:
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
    fd = -1;
  }
  int ends_[2] = {-1, -1};
  bool ok_ = false;
};

}  // namespace

ChildProcessResult RunChildProcess(const std::vector<std::string>& arguments,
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
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawn_error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  pipe.CloseWrite();
  if (spawn_error != 0) {
    result.start_error = ErrnoText(spawn_error);
    return result;
  }
  result.started = true;
  char buffer[kChildOutputChunk];
  for (;;) {
    const ssize_t count = ::read(pipe.read_end(), buffer, sizeof(buffer));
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
    result.exit_code = 128u + static_cast<uint32_t>(WTERMSIG(status));
  }
  return result;
}

}  // namespace qvr1::launcher
