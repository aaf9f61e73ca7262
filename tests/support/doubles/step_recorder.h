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

// The place in a test that installs a stand-in, where the check that the stand-in was consulted points (the
// builtins, which the fuzz build's compiler has where it has no std::source_location).
struct InstalledAt {
  const char* file;
  int line;
};

// The name of the step a stand-in is for, with the place that names it.
struct StandInName {
  StandInName(const char* name, const char* file = __builtin_FILE(), int line = __builtin_LINE())
      : name(name), where{file, line} {}
  StandInName(std::string_view name, const char* file = __builtin_FILE(), int line = __builtin_LINE())
      : name(name), where{file, line} {}
  StandInName(const std::string& name, const char* file = __builtin_FILE(), int line = __builtin_LINE())
      : name(name), where{file, line} {}

  std::string_view name;
  InstalledAt where;
};

struct NamedStandIn {
  StandInName name;
  StandIn stand_in;
};

// A recorder's stand-ins by step name. A stand-in is for a step the test reaches: one that no step of its name
// consults between its installation and the end of the test (or its removal) fails the test, since its function
// was renamed, its name is misspelt or the test no longer reaches it. Installing under a name again (operator[]
// installs) waits for a consultation afresh. A guard for a step that only some of the paths a fixture's tests take
// reach (a skip or a let-run for what the rig lacks, an answer for a dialog or a stream a path may start) is
// installed with IfAsked: no consultation is asked of it, and the test StandInNames checks that its name, written
// out where it is installed, is a step the code has. Nothing is checked outside a test (a bench, a fuzz target),
// nor for a test that failed or was skipped before.
class StandIns {
 public:
  StandIns() = default;
  StandIns(const StandIns&) = delete;
  StandIns& operator=(const StandIns&) = delete;
  ~StandIns() { clear(); }

  // Installs the stand-in of a step, replacing one of that name.
  StandIn& operator[](StandInName name) { return Install(name, true); }
  // Replaces every stand-in with these.
  StandIns& operator=(std::initializer_list<NamedStandIn> stand_ins) {
    clear();
    for (const NamedStandIn& named : stand_ins) (*this)[named.name] = named.stand_in;
    return *this;
  }
  // Installs a guard: the stand-in of a step that only some paths reach, of which no consultation is asked.
  StandIn& IfAsked(StandInName name) { return Install(name, false); }
  void IfAsked(std::initializer_list<StandInName> names, const StandIn& stand_in) {
    for (const StandInName& name : names) IfAsked(name) = stand_in;
  }
  void erase(std::string_view name) {
    const auto entry = entries_.find(name);
    if (entry == entries_.end()) return;
    CheckConsulted(entry->first, entry->second);
    entries_.erase(entry);
  }
  void clear() {
    for (const auto& [name, entry] : entries_) CheckConsulted(name, entry);
    entries_.clear();
  }

  // The stand-in of the step `name`, noted as consulted; nullptr when it has none.
  const StandIn* Consult(std::string_view name) {
    const auto entry = entries_.find(name);
    if (entry == entries_.end()) return nullptr;
    entry->second.consulted = true;
    return &entry->second.stand_in;
  }

 private:
  struct Entry {
    StandIn stand_in;
    InstalledAt installed_at{};
    bool must_be_consulted = true;
    bool consulted = false;
  };

  StandIn& Install(const StandInName& name, bool must_be_consulted) {
    Entry& entry = entries_[std::string(name.name)];
    entry.installed_at = name.where;
    entry.must_be_consulted = must_be_consulted;
    entry.consulted = false;
    return entry.stand_in;
  }

  void CheckConsulted(std::string_view name, const Entry& entry) {
    if (!entry.must_be_consulted || entry.consulted || !Checking()) return;
    reported_ = true;
    ADD_FAILURE_AT(entry.installed_at.file, entry.installed_at.line)
        << "no step " << name << " consulted its stand-in: the function was renamed, the name is misspelt or the "
        << "test no longer reaches it (a step only some inputs reach has its stand-in installed with IfAsked)";
  }
  // Whether an unconsulted stand-in is reported: inside a test that has not failed or been skipped before this
  // recorder reported one.
  bool Checking() const {
    if (::testing::UnitTest::GetInstance()->current_test_info() == nullptr || ::testing::Test::IsSkipped()) {
      return false;
    }
    return reported_ || !::testing::Test::HasFailure();
  }

  std::unordered_map<std::string, Entry, StepNameHash, std::equal_to<>> entries_;
  bool reported_ = false;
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
  void LetRun(std::initializer_list<StandInName> names) {
    for (const StandInName& name : names) stand_ins[name] = kLetRun;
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
