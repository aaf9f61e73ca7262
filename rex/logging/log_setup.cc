#include "rex/logging/log_setup.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <spdlog/sinks/base_sink.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

#include "rex/cvar/runtime_flags.h"
#include "rex/filesystem/file_replacement.h"
#include "rex/logging/log.h"
#include "rex/logging/log_sinks.h"

namespace rex {

void InitLoggingEarly() {
  static std::once_flag at_exit;
  std::call_once(at_exit, [] {
    log::Core();  // the categories are built before the handler is registered, so destroyed after it runs
    std::atexit(log::FlushAll);
  });
  const spdlog::level::level_enum level = spdlog::level::from_str(FLAGS_log_level_storage_());
  // from_str gives "off" for any text it does not know; only "off" itself means off.
  if (level != spdlog::level::off || FLAGS_log_level_storage_() == "off") log::SetLevel(level);
}

namespace {

// The log file in use, if any.
struct LogFile {
  std::mutex mutex;
  spdlog::sink_ptr sink;
};

LogFile& TheLogFile() {
  static LogFile* const file = new LogFile();  // lives as long as any thread may log
  return *file;
}

// How many names a log file of the same second may take ("<name>.log", "<name>_2.log", ...).
constexpr int kLogNamesPerSecond = 1000;

// The log file: each line is written to it as it is logged. A write that fails
// (a full disk, a quota, the file-size limit) is said once on standard error,
// and the file takes no more lines; the other sinks go on.
class LogFileSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  LogFileSink(int descriptor, std::filesystem::path path, std::string app_name)
      : descriptor_(descriptor), path_(std::move(path)), app_name_(std::move(app_name)) {}
  ~LogFileSink() override { ::close(descriptor_); }

  // Writes text that is not a line of this sink's format (the lines logged before the file was opened).
  bool WriteText(std::string_view text) {
    std::lock_guard lock(mutex_);
    return Write(text);
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    spdlog::memory_buf_t line;
    formatter_->format(message, line);
    Write(std::string_view(line.data(), line.size()));
  }
  void flush_() override {}

 private:
  bool Write(std::string_view text) {
    if (failed_) return false;
    if (filesystem::WriteWhole(descriptor_, text)) return true;
    failed_ = true;
    fmt::print(stderr,
               "{}: the log file {} cannot be written: {}; the rest of this run's log goes to the terminal only\n",
               app_name_, path_.string(), std::generic_category().message(errno));
    return false;
  }

  int descriptor_;
  std::filesystem::path path_;
  std::string app_name_;
  bool failed_ = false;
};

// Opens the log file for appending: `path` itself when named, else the first of
// the names from `path` on that no other run took, so that two runs started in
// the same second write files of their own. The descriptor, or -1 with errno set.
int OpenLogDescriptor(std::filesystem::path& path, bool named) {
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
  if (named) return ::open(path.c_str(), kFlags, 0666);
  const std::filesystem::path first = path;
  for (int number = 1; number <= kLogNamesPerSecond; ++number) {
    if (number > 1) {
      path = first;
      path.replace_filename(fmt::format("{}_{}{}", first.stem().string(), number, first.extension().string()));
    }
    const int descriptor = ::open(path.c_str(), kFlags | O_EXCL, 0666);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

// Opens the file sink at `path` (see OpenLogDescriptor) after writing the recent
// lines into the file; the reason when it cannot.
std::shared_ptr<LogFileSink> OpenLogFile(std::filesystem::path& path, bool named, std::string_view app_name,
                                         std::string& reason) {
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  if (error) {
    reason = fmt::format("cannot create the folder {}: {}", path.parent_path().string(), error.message());
    return nullptr;
  }
  const int descriptor = OpenLogDescriptor(path, named);
  if (descriptor < 0) {
    reason = std::generic_category().message(errno);
    return nullptr;
  }
  auto sink = std::make_shared<LogFileSink>(descriptor, path, std::string(app_name));
  sink->set_pattern(log::kLinePattern);
  for (const std::string& line : log::RecentLines()) {
    if (!sink->WriteText(line)) break;
  }
  return sink;
}

}  // namespace

std::filesystem::path InitLogging(std::string_view app_name, const std::filesystem::path& log_folder) {
  InitLoggingEarly();
  std::filesystem::path path = FLAGS_log_file_storage_();
  const bool named = !path.empty();
  if (!named) {
    path = log_folder / fmt::format("{}_{:%Y%m%d_%H%M%S}.log", app_name, fmt::localtime(std::time(nullptr)));
  }
  ShutdownLogging();
  std::string reason;
  const std::shared_ptr<LogFileSink> sink = OpenLogFile(path, named, app_name, reason);
  // The terminal is told whatever the log level lets through: the user looks there first.
  if (!sink) {
    log::Core().error("cannot open the log file {}: {}", path.string(), reason);
    fmt::print(stderr, "{}: no log file for this run: cannot open {}: {}\n", app_name, path.string(), reason);
    return {};
  }
  fmt::print(stderr, "{}: the log of this run is {}\n", app_name, path.string());
  {
    std::lock_guard lock(TheLogFile().mutex);
    TheLogFile().sink = sink;
  }
  log::AddSink(sink);
  return path;
}

void ShutdownLogging() {
  spdlog::sink_ptr sink;
  {
    std::lock_guard lock(TheLogFile().mutex);
    sink = std::move(TheLogFile().sink);
  }
  if (!sink) return;
  log::FlushAll();
  log::RemoveSink(sink);
}

}  // namespace rex
