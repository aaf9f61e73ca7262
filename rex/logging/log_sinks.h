// The sinks and the level every log category shares, in the logging library's
// own terms: for the code that adds an output (log files, overlays, tests that
// capture lines) or silences the logs.
#pragma once

#include <spdlog/common.h>

#include "rex/logging/log.h"

namespace rex::log {

// The form of every line of the log file and of the recent lines.
inline constexpr const char* kLinePattern = "[%Y-%m-%d %H:%M:%S.%e] [%n] [%l] %v";

// Adds a sink to every category, present and future.
void AddSink(spdlog::sink_ptr sink);
void RemoveSink(const spdlog::sink_ptr& sink);
// The least level that every category writes.
void SetLevel(spdlog::level::level_enum level);

}  // namespace rex::log
