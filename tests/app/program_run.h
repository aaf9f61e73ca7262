// The program as a process of its own, as a person or a session manager starts
// it: its arguments and display, its current folder, and its console output
// read as it comes.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace qvr1::testing {

class ProgramRun {
 public:
  // The program gets the X display named, and no other display; none with an
  // empty name. Each "NAME=value" of `environment` replaces the variable the
  // program would take over from this process.
  ProgramRun(const std::filesystem::path& program, const std::vector<std::string>& arguments,
             const std::string& display, const std::filesystem::path& folder,
             const std::vector<std::string>& environment = {});
  ~ProgramRun();  // a process still running is killed
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // True once the output holds the text; false when the limit passed or the output ended first.
  bool WaitForOutput(std::string_view text, std::chrono::seconds limit);
  // The position just past the first `text` at or after position `from` of the
  // output, once it is there; nothing when the limit passed or the output ended first.
  std::optional<size_t> WaitForOutputAfter(size_t from, std::string_view text, std::chrono::milliseconds limit);
  void Signal(int signal_number);
  // The wait status once the process ended; nothing when it did not end within
  // the limit (it is then killed).
  std::optional<int> WaitForExit(std::chrono::seconds limit);
  // True once every process holding the output (the program and whatever it
  // started) has ended.
  bool WaitForOutputEnd(std::chrono::seconds limit);
  std::string output();
  pid_t pid() const { return pid_; }  // -1 once the process was waited for

 private:
  void ReadOutput(int fd);

  pid_t pid_ = -1;
  int process_fd_ = -1;  // becomes readable when the process ends
  std::atomic<bool> stop_reading_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string output_;
  bool output_ended_ = false;
  std::thread reader_;
};

// The whole file as text; empty when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& path);
// The folder holds a crash dump (crash_*).
bool AnyCrashDump(const std::filesystem::path& folder);

}  // namespace qvr1::testing
