// A step watcher for tests (game/core/steps/step_watch.h): it records every
// step it hears, by name and arguments, and lets stand-ins take steps over.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/core/steps/step_watch.h"

namespace qvr1::testing {

using Steps = std::vector<std::string>;
using StepArguments = std::span<const StepValue>;
// What a stand-in does with its step: empty to let it run, a value to take it over.
using StandIn = std::function<std::optional<StepValue>(StepArguments)>;

// Hashes a step's name as it is kept (std::string) and as it is heard (std::string_view) alike, so that a
// look-up by the heard name makes no string.
struct StepNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct HeardStep {
  std::string name;
  std::vector<StepValue> arguments;
};

// Records every step it hears (unless `keeps_heard` is false: a fuzz target
// that reads none of them) and lets the stand-ins take theirs; a step without
// a stand-in of its own goes to `otherwise` when there is one.
class StepRecorder : public StepWatcher {
 public:
  std::optional<StepValue> Hear(const StepCall& step) override {
    if (keeps_heard) heard.push_back({std::string(step.name), {step.arguments.begin(), step.arguments.end()}});
    const auto stand_in = stand_ins.find(step.name);
    if (stand_in != stand_ins.end()) return stand_in->second(step.arguments);
    return otherwise ? otherwise(step.arguments) : std::nullopt;
  }

  Steps Names() const {
    Steps names;
    for (const HeardStep& step : heard) names.push_back(step.name);
    return names;
  }
  // The arguments of the first step of this name.
  std::vector<StepValue> ArgumentsOf(std::string_view name) const {
    for (const HeardStep& step : heard) {
      if (step.name == name) return step.arguments;
    }
    ADD_FAILURE() << "no step " << name;
    return {};
  }

  // Lets these steps run, where `otherwise` takes the others over.
  void LetRun(std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
      stand_ins.insert_or_assign(std::string(name),
                                 [](StepArguments) -> std::optional<StepValue> { return std::nullopt; });
    }
  }

  std::vector<HeardStep> heard;
  bool keeps_heard = true;
  // Hashed: a frame hears hundreds of steps, and a look-up in an ordered map compared the name with several keys.
  std::unordered_map<std::string, StandIn, StepNameHash, std::equal_to<>> stand_ins;
  StandIn otherwise;
};

// Forgets what the recorder heard when it goes out of scope, giving the memory
// back: a fuzz input that ends with all it allocated freed runs no leak check.
class ForgetHeardOnExit {
 public:
  explicit ForgetHeardOnExit(StepRecorder& recorder) : recorder_(recorder) {}
  ~ForgetHeardOnExit() { recorder_.heard = {}; }
  ForgetHeardOnExit(const ForgetHeardOnExit&) = delete;
  ForgetHeardOnExit& operator=(const ForgetHeardOnExit&) = delete;

 private:
  StepRecorder& recorder_;
};

inline StandIn Gives(StepValue result) {
  return [result](StepArguments) -> std::optional<StepValue> { return result; };
}
// Takes over a step without a result.
inline const StandIn kSkip = Gives(std::monostate{});

}  // namespace qvr1::testing
