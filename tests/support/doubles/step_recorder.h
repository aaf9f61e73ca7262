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
#include <utility>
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

struct NamedStandIn {
  std::string_view name;
  StandIn stand_in;
};

// A recorder's stand-ins by step name. A guard for a step that only some of the paths a fixture's tests take
// reach (a skip or a let-run for what the rig lacks, an answer for a dialog or a stream a path may start) is
// installed with IfAsked.
class StandIns {
 public:
  // Installs the stand-in of a step, replacing one of that name.
  StandIn& operator[](std::string_view name) { return entries_[std::string(name)]; }
  // Replaces every stand-in with these.
  StandIns& operator=(std::initializer_list<NamedStandIn> stand_ins) {
    clear();
    for (const NamedStandIn& named : stand_ins) (*this)[named.name] = named.stand_in;
    return *this;
  }
  // Installs a guard: the stand-in of a step that only some paths reach.
  StandIn& IfAsked(std::string_view name) { return (*this)[name]; }
  void IfAsked(std::initializer_list<std::string_view> names, const StandIn& stand_in) {
    for (const std::string_view name : names) IfAsked(name) = stand_in;
  }
  void erase(std::string_view name) {
    const auto entry = entries_.find(name);
    if (entry != entries_.end()) entries_.erase(entry);
  }
  void clear() { entries_.clear(); }

  // The stand-in of the step `name`; nullptr when it has none.
  const StandIn* Consult(std::string_view name) const {
    const auto entry = entries_.find(name);
    return entry == entries_.end() ? nullptr : &entry->second;
  }

 private:
  std::unordered_map<std::string, StandIn, StepNameHash, std::equal_to<>> entries_;
};

inline StandIn Gives(StepValue result) {
  return [result](StepArguments) -> std::optional<StepValue> { return result; };
}
// Takes over a step without a result.
inline const StandIn kSkip = Gives(std::monostate{});
// Lets its step run (where `otherwise` takes the others over).
inline const StandIn kLetRun = [](StepArguments) -> std::optional<StepValue> { return std::nullopt; };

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
    if (const StandIn* stand_in = stand_ins.Consult(step.name)) return (*stand_in)(step.arguments);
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
    for (const std::string_view name : names) stand_ins[name] = kLetRun;
  }

  std::vector<HeardStep> heard;
  bool keeps_heard = true;
  StandIns stand_ins;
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

}  // namespace qvr1::testing
