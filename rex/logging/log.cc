#include "rex/logging/log.h"

#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace rex::log {
namespace {

struct Registry {
  std::mutex mutex;
  std::shared_ptr<spdlog::sinks::dist_sink_mt> sinks = std::make_shared<spdlog::sinks::dist_sink_mt>();
  std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers;
  spdlog::level::level_enum level = spdlog::level::info;

  Registry() { sinks->add_sink(std::make_shared<spdlog::sinks::stderr_color_sink_mt>()); }
};

Registry& TheRegistry() {
  static Registry* const registry = new Registry();  // lives as long as any thread may log
  return *registry;
}

}  // namespace

spdlog::logger& Get(std::string_view category) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto it = registry.loggers.find(category);
  if (it == registry.loggers.end()) {
    auto logger = std::make_shared<spdlog::logger>(std::string(category), registry.sinks);
    logger->set_level(registry.level);
    logger->flush_on(spdlog::level::err);
    it = registry.loggers.emplace(std::string(category), std::move(logger)).first;
  }
  return *it->second;
}

void AddSink(spdlog::sink_ptr sink) { TheRegistry().sinks->add_sink(std::move(sink)); }

void RemoveSink(const spdlog::sink_ptr& sink) { TheRegistry().sinks->remove_sink(sink); }

void SetLevel(spdlog::level::level_enum level) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.level = level;
  for (auto& [name, logger] : registry.loggers) logger->set_level(level);
}

void FlushAll() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  for (auto& [name, logger] : registry.loggers) logger->flush();
}

}  // namespace rex::log
