#include "rex/logging/log.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "rex/cvar/runtime_flags.h"
#include "rex/filesystem/file_replacement.h"
#include "rex/logging/log_setup.h"
#include "rex/logging/log_sinks.h"

namespace rex::log {
namespace {

// Every line in the log file and the recent lines.
constexpr const char* kLinePattern = "[%Y-%m-%d %H:%M:%S.%e] [%n] [%l] %v";

// A category: the logging library's logger and the Logger in front of it.
struct Category {
  explicit Category(std::shared_ptr<spdlog::logger> logger) : backend(std::move(logger)), logger(*backend) {}

  std::shared_ptr<spdlog::logger> backend;
  Logger logger;
};

struct Registry {
  std::mutex mutex;
  std::shared_ptr<spdlog::sinks::dist_sink_mt> sinks = std::make_shared<spdlog::sinks::dist_sink_mt>();
  std::map<std::string, std::unique_ptr<Category>, std::less<>> loggers;
  std::vector<Logger*> categories;  // by LogCategoryId
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> recent =
      std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(kRecentLines);
  spdlog::sink_ptr file_sink;
  spdlog::level::level_enum level = spdlog::level::info;

  Registry() {
    sinks->add_sink(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    recent->set_pattern(kLinePattern);
    sinks->add_sink(recent);
  }
};

Registry& TheRegistry() {
  static Registry* const registry = new Registry();  // lives as long as any thread may log
  return *registry;
}

spdlog::level::level_enum LibraryLevel(Level level) { return static_cast<spdlog::level::level_enum>(level); }

}  // namespace

bool Logger::should_log(Level level) const { return backend_->should_log(LibraryLevel(level)); }

void Logger::flush() { backend_->flush(); }

void Logger::Write(Level level, fmt::string_view format, fmt::format_args args) {
  const spdlog::level::level_enum library_level = LibraryLevel(level);
  if (!backend_->should_log(library_level)) return;
  std::string text;
  try {
    text = fmt::vformat(format, args);
  } catch (const std::exception& error) {
    // A line whose arguments the format cannot take (a width out of range) is
    // reported in its place; logging never throws to the caller.
    text =
        fmt::format("cannot format the line \"{}\": {}", std::string_view(format.data(), format.size()), error.what());
  }
  backend_->log(spdlog::source_loc{}, library_level, spdlog::string_view_t(text));
}

Logger& Get(std::string_view category) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto it = registry.loggers.find(category);
  if (it == registry.loggers.end()) {
    auto logger = std::make_shared<spdlog::logger>(std::string(category), registry.sinks);
    logger->set_level(registry.level);
    logger->flush_on(spdlog::level::warn);
    it = registry.loggers.emplace(std::string(category), std::make_unique<Category>(std::move(logger))).first;
  }
  return it->second->logger;
}

void AddSink(spdlog::sink_ptr sink) { TheRegistry().sinks->add_sink(std::move(sink)); }

void RemoveSink(const spdlog::sink_ptr& sink) { TheRegistry().sinks->remove_sink(sink); }

void SetLevel(spdlog::level::level_enum level) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.level = level;
  for (auto& [name, category] : registry.loggers) category->backend->set_level(level);
}

std::vector<std::string> RecentLines() { return TheRegistry().recent->last_formatted(); }

void FlushAll() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  for (auto& [name, category] : registry.loggers) category->backend->flush();
}

}  // namespace rex::log

namespace rex {

void InitLoggingEarly() {
  static std::once_flag at_exit;
  std::call_once(at_exit, [] {
    log::TheRegistry();  // built before the handler is registered, so destroyed after it runs
    std::atexit(log::FlushAll);
  });
  const spdlog::level::level_enum level = spdlog::level::from_str(FLAGS_log_level_storage_());
  // from_str gives "off" for any text it does not know; only "off" itself means off.
  if (level != spdlog::level::off || FLAGS_log_level_storage_() == "off") log::SetLevel(level);
}

namespace {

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
  log::Registry& registry = log::TheRegistry();
  {
    std::lock_guard lock(registry.mutex);
    registry.file_sink = sink;
  }
  log::AddSink(sink);
  return path;
}

void ShutdownLogging() {
  log::Registry& registry = log::TheRegistry();
  spdlog::sink_ptr sink;
  {
    std::lock_guard lock(registry.mutex);
    sink = std::move(registry.file_sink);
  }
  if (!sink) return;
  log::FlushAll();
  log::RemoveSink(sink);
}

LogCategoryId RegisterLogCategory(std::string_view name) {
  log::Logger* logger = &log::Get(name);
  log::Registry& registry = log::TheRegistry();
  std::lock_guard lock(registry.mutex);
  for (LogCategoryId id = 0; id < registry.categories.size(); ++id) {
    if (registry.categories[id] == logger) return id;
  }
  registry.categories.push_back(logger);
  return static_cast<LogCategoryId>(registry.categories.size() - 1);
}

log::Logger* GetLoggerRaw(LogCategoryId category) {
  log::Registry& registry = log::TheRegistry();
  std::lock_guard lock(registry.mutex);
  return category < registry.categories.size() ? registry.categories[category] : nullptr;
}

}  // namespace rex
