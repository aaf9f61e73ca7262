/*
 * Runs a program as a child process and lets the caller wait for its output or its exit, with time
 * limits. The constructor forks the child with its output on a pipe and starts a thread in
 * ReadOutput, which appends to output_ under mutex_ and notifies changed_; the output waits sleep
 * on that condition. Exit is watched separately, through a process descriptor that can be polled.
 */
#include "tests/app/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

namespace qvr1::testing {

ProgramRun::ProgramRun(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                       const std::string& display, const std::filesystem::path& folder,
                       const std::vector<std::string>& replaced) {
  int fds[2];
  // Close-on-exec keeps the pipe from leaking into other programs this process starts; the copies
  // dup2 makes below do not inherit the flag.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  std::vector<char*> argv;
  std::string program_text = program.string();
  argv.push_back(program_text.data());
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // The environment with the display and the variables given replaced, made
  // before the fork: the child of a process with threads may only call
  // async-signal-safe functions.
  std::vector<std::string> environment = replaced;
  if (!display.empty()) environment.push_back("DISPLAY=" + display);
  const auto taken_over = [&](std::string_view entry) {
    if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=")) return false;
    // The name keeps its '=', so a replacement for PATH= does not also remove PATHS=.
    const std::string_view name = entry.substr(0, entry.find('=') + 1);
    return std::none_of(replaced.begin(), replaced.end(),
                        [&](const std::string& replacement) { return replacement.starts_with(name); });
  };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (taken_over(*entry)) environment.emplace_back(*entry);
  }
  std::vector<char*> envp;
  // The pointers are taken once the list has stopped growing, since growth could move the strings.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const std::string folder_text = folder.string();
  pid_ = fork();
  if (pid_ == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    if (chdir(folder_text.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // Without this the parent's own write end would keep the pipe open and the reader would never
  // see its end.
  close(fds[1]);
  if (pid_ > 0) process_fd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  reader_ = std::thread([this, fd = fds[0]] { ReadOutput(fd); });
}

ProgramRun::~ProgramRun() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (process_fd_ >= 0) close(process_fd_);
  // The reader polls for at most 100 ms at a time, so the join returns soon even if a descendant
  // of the child still holds the pipe open.
  stop_reading_ = true;
  if (reader_.joinable()) reader_.join();
}

void ProgramRun::ReadOutput(int fd) {
  char buffer[4096];
  while (!stop_reading_) {
    pollfd readable{fd, POLLIN, 0};
    if (poll(&readable, 1, 100) == 0) continue;  // looks at stop_reading_ again
    const ssize_t got = read(fd, buffer, sizeof buffer);
    std::lock_guard lock(mutex_);
    if (got <= 0) {
      output_ended_ = true;
      changed_.notify_all();
      break;
    }
    output_.append(buffer, static_cast<size_t>(got));
    changed_.notify_all();
  }
  close(fd);
}

bool ProgramRun::WaitForOutput(std::string_view text, std::chrono::seconds limit) {
  std::unique_lock lock(mutex_);
  // Also wakes when the output has ended, as no more text can come; the search is then repeated to
  // tell the two apart.
  changed_.wait_for(lock, limit, [&] { return output_.find(text) != std::string::npos || output_ended_; });
  return output_.find(text) != std::string::npos;
}

std::optional<size_t> ProgramRun::WaitForOutputAfter(size_t from, std::string_view text,
                                                     std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  const auto found = [&] { return output_.find(text, from); };
  changed_.wait_for(lock, limit, [&] { return found() != std::string::npos || output_ended_; });
  const size_t at = found();
  if (at == std::string::npos) return std::nullopt;
  // The offset just past the match, fit to pass as the next `from`: a five-letter text found at 10
  // gives 15.
  return at + text.size();
}

void ProgramRun::Signal(int signal_number) {
  if (pid_ > 0) kill(pid_, signal_number);  // never -1: that would signal every process
}

std::optional<int> ProgramRun::WaitForExit(std::chrono::seconds limit) {
  pollfd ended{process_fd_, POLLIN, 0};
  const bool in_time = poll(&ended, 1, static_cast<int>(std::chrono::milliseconds(limit).count())) == 1;
  if (!in_time) kill(pid_, SIGKILL);
  int status = 0;
  // Reaps the child whether it ended or was just killed. Clearing pid_ then keeps Signal and the
  // destructor from a number the system may reuse. The status returned is waitpid's raw one, not
  // the exit code.
  waitpid(pid_, &status, 0);
  pid_ = -1;
  if (!in_time) return std::nullopt;
  return status;
}

// Exit does not imply this: the reader may still be draining the pipe.
bool ProgramRun::WaitForOutputEnd(std::chrono::seconds limit) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return output_ended_; });
}

std::string ProgramRun::output() {
  std::lock_guard lock(mutex_);
  return output_;
}

// A file that cannot be opened reads as an empty string.
std::string ReadTextFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

bool AnyCrashDump(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("crash_")) return true;
  }
  return false;
}

}  // namespace qvr1::testing
