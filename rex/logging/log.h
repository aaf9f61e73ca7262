// Logging by named category ("core" for the desktop layer, "cpu" for reports
// of the game layer). Every category writes to the same set of sinks: the
// console and the recent lines (kept for the log console) from the start, and a
// log file once InitLogging has run.
#pragma once

#include <spdlog/spdlog.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "rex/logging/format_instantiation.h"

namespace rex::log {

// The logger of a category, created on first use.
spdlog::logger& Get(std::string_view category);

inline spdlog::logger& Core() {
  static spdlog::logger& logger = Get("core");
  return logger;
}
inline spdlog::logger& Cpu() {
  static spdlog::logger& logger = Get("cpu");
  return logger;
}

// Adds a sink to every category, present and future (log files, overlays).
void AddSink(spdlog::sink_ptr sink);
void RemoveSink(const spdlog::sink_ptr& sink);
// The least level that every category writes.
void SetLevel(spdlog::level::level_enum level);
void FlushAll();

// How many of the latest lines RecentLines keeps.
inline constexpr size_t kRecentLines = 500;
// The latest lines of every category since the start, oldest first, each as the
// log file has it: "[YYYY-MM-DD HH:MM:SS.mmm] [category] [level] message" and a line end.
std::vector<std::string> RecentLines();

}  // namespace rex::log

namespace rex {

using LogCategoryId = uint32_t;

// Console logging at the level the flag log_level names; flushes every category at exit.
void InitLoggingEarly();

// Opens the log file: the path the flag log_file names, else
// `log_folder`/"<app_name>_<YYYYMMDD_HHMMSS>.log" (the folder is created), and
// appends to it the recent lines logged before. Returns the file's path, or an empty
// path when it could not be opened (reported on the console). A second call
// replaces the first file.
std::filesystem::path InitLogging(std::string_view app_name, const std::filesystem::path& log_folder);
// Flushes and closes the log file; the console stays.
void ShutdownLogging();

// Registers a category (once; a second call returns the same id).
LogCategoryId RegisterLogCategory(std::string_view name);
// The logger of a registered category, or null for an id that was never handed out.
spdlog::logger* GetLoggerRaw(LogCategoryId category);

}  // namespace rex
