// Logging by named category ("core" for the desktop layer, "cpu" for reports
// of the game layer). Every category writes to the same set of sinks.
#pragma once

#include <spdlog/spdlog.h>

#include <string_view>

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

}  // namespace rex::log
