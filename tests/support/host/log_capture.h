// Collects the messages every log category writes while the object lives.
#pragma once

#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "rex/logging/log_sinks.h"

namespace qvr1::testing {

class LogCapture {
 public:
  LogCapture() : sink_(std::make_shared<Sink>()) { rex::log::AddSink(sink_); }
  ~LogCapture() { rex::log::RemoveSink(sink_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> messages() const { return sink_->messages(); }
  // The messages from the one at index `first` on, in order.
  std::vector<std::string> MessagesFrom(size_t first) const { return sink_->MessagesFrom(first); }
  // The messages written at the error level or above, in order; those that do not begin with `expected`.
  std::vector<std::string> errors() const { return sink_->errors(); }
  std::vector<std::string> ErrorsBut(std::string_view expected) const {
    std::vector<std::string> errors = sink_->errors();
    std::erase_if(errors, [&](const std::string& m) { return m.starts_with(expected); });
    return errors;
  }
  bool Contains(const std::string& message) const { return Count(message) > 0; }
  size_t Count(const std::string& message) const { return sink_->Count(message); }
  // Whether some message begins with the text.
  bool ContainsPrefix(const std::string& prefix) const {
    const std::vector<std::string> all = messages();
    return std::any_of(all.begin(), all.end(), [&](const std::string& m) { return m.starts_with(prefix); });
  }

 private:
  class Sink : public spdlog::sinks::base_sink<std::mutex> {
   public:
    std::vector<std::string> messages() {
      std::lock_guard lock(mutex_);
      return messages_;
    }
    std::vector<std::string> MessagesFrom(size_t first) {
      std::lock_guard lock(mutex_);
      if (first >= messages_.size()) return {};
      return {messages_.begin() + static_cast<std::ptrdiff_t>(first), messages_.end()};
    }
    std::vector<std::string> errors() {
      std::lock_guard lock(mutex_);
      return errors_;
    }
    size_t Count(const std::string& message) {
      std::lock_guard lock(mutex_);
      return std::count(messages_.begin(), messages_.end(), message);
    }

   protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
      messages_.emplace_back(message.payload.data(), message.payload.size());
      if (message.level >= spdlog::level::err) errors_.push_back(messages_.back());
    }
    void flush_() override {}

   private:
    std::vector<std::string> messages_;
    std::vector<std::string> errors_;
  };

  std::shared_ptr<Sink> sink_;
};

}  // namespace qvr1::testing
