#include "rex/logging/log.h"

#include <fmt/format.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rex/logging/log_sinks.h"

namespace rex::log {
namespace {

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
