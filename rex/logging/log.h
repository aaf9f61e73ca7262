// Logging by named category ("core" for the desktop layer, "cpu" for reports
// of the game layer). Every category writes to the same set of sinks: the
// console and the recent lines (kept for the log console) from the start, and a
// log file once InitLogging has run (rex/logging/log_setup.h).
//
// A category's Logger formats its line with the compiled formatting library and
// hands the text to the logging library behind it, so a file that logs needs no
// more than this header (rex/logging/log_sinks.h reaches the sinks and levels).
#pragma once

#include <fmt/core.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog {
class logger;
}

namespace rex::log {

// The levels of a line, least severe first, numbered as the logging library numbers them.
enum class Level : int { kTrace = 0, kDebug, kInfo, kWarn, kError, kCritical, kOff };

// One category's logger: the checked format string and its arguments become one
// line, written only when the category writes the line's level. A copy writes
// through the same category.
class Logger {
 public:
  explicit Logger(spdlog::logger& backend) : backend_(&backend) {}

  bool should_log(Level level) const;
  void flush();

  template <typename... Args>
  void trace(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::kTrace, format, fmt::make_format_args(args...));
  }
  template <typename... Args>
  void debug(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::kDebug, format, fmt::make_format_args(args...));
  }
  template <typename... Args>
  void info(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::kInfo, format, fmt::make_format_args(args...));
  }
  template <typename... Args>
  void warn(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::kWarn, format, fmt::make_format_args(args...));
  }
  template <typename... Args>
  void error(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::kError, format, fmt::make_format_args(args...));
  }
  template <typename... Args>
  void critical(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::kCritical, format, fmt::make_format_args(args...));
  }

 private:
  void Write(Level level, fmt::string_view format, fmt::format_args args);

  spdlog::logger* backend_;
};

// The logger of a category, created on first use.
Logger& Get(std::string_view category);

inline Logger& Core() {
  static Logger& logger = Get("core");
  return logger;
}
inline Logger& Cpu() {
  static Logger& logger = Get("cpu");
  return logger;
}

void FlushAll();

// How many of the latest lines RecentLines keeps.
inline constexpr size_t kRecentLines = 500;
// The latest lines of every category since the start, oldest first, each as the
// log file has it: "[YYYY-MM-DD HH:MM:SS.mmm] [category] [level] message" and a line end.
std::vector<std::string> RecentLines();

}  // namespace rex::log

namespace rex {

using LogCategoryId = uint32_t;

// Registers a category (once; a second call returns the same id).
LogCategoryId RegisterLogCategory(std::string_view name);
// The logger of a registered category, or null for an id that was never handed out.
log::Logger* GetLoggerRaw(LogCategoryId category);

}  // namespace rex
