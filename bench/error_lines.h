// The lines every log category writes at the error level or above while the
// object lives, counted, the first few kept: a bench's work that logs an error
// did not do what the bench times, so the bench fails on it.
#pragma once

#include <spdlog/sinks/base_sink.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rex/logging/log_sinks.h"

namespace qvr1::bench {

class ErrorLines {
 public:
  static constexpr size_t kKept = 3;

  ErrorLines() : sink_(std::make_shared<Sink>()) { rex::log::AddSink(sink_); }
  ~ErrorLines() { rex::log::RemoveSink(sink_); }
  ErrorLines(const ErrorLines&) = delete;
  ErrorLines& operator=(const ErrorLines&) = delete;

  // Names the error lines logged since the last report as `what`'s, with their `consequence`, on the standard error
  // (their count and the first kKept); true when there were any.
  bool Report(const std::string& what, const char* consequence) {
    const Taken taken = sink_->Take();
    if (taken.count == 0) return false;
    std::fflush(stdout);
    std::fprintf(stderr, "%s logged %zu error lines (%s); the first:\n", what.c_str(), taken.count, consequence);
    for (const std::string& line : taken.first) std::fprintf(stderr, "  %s\n", line.c_str());
    return true;
  }

 private:
  // The error lines written since the last Take: how many, and the first kKept of them as "[category] message".
  struct Taken {
    size_t count = 0;
    std::vector<std::string> first;
  };

  class Sink : public spdlog::sinks::base_sink<std::mutex> {
   public:
    Taken Take() {
      std::lock_guard lock(mutex_);
      Taken taken = std::move(taken_);
      taken_ = {};
      return taken;
    }

   protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
      if (message.level < spdlog::level::err) return;
      ++taken_.count;
      if (taken_.first.size() == kKept) return;
      taken_.first.push_back("[" + std::string(message.logger_name.data(), message.logger_name.size()) + "] " +
                             std::string(message.payload.data(), message.payload.size()));
    }
    void flush_() override {}

   private:
    Taken taken_;
  };

  std::shared_ptr<Sink> sink_;
};

}  // namespace qvr1::bench
