#include "rex/cvar/registry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "rex/cvar/config_limits.h"
#include "rex/cvar/runtime_flags.h"
#include "rex/cvar/toml_text.h"
#include "rex/logging/log.h"

namespace rex::cvar {
namespace {

struct RegisteredFlag {
  uint64_t id;
  FlagEntry entry;
};

class Registry {
 public:
  static Registry& Instance() {
    static Registry registry;
    return registry;
  }

  std::optional<uint64_t> Add(FlagEntry entry) {
    std::lock_guard lock(mutex_);
    if (entry.name.empty() || !entry.setter || !entry.getter) {
      log::Core().error("flag registry: refused a flag without a name, setter or getter ('{}')", entry.name);
      return std::nullopt;
    }
    if (flags_.contains(entry.name)) {
      log::Core().error("flag registry: a flag named '{}' is already registered", entry.name);
      return std::nullopt;
    }
    const uint64_t id = next_id_++;
    std::string name = entry.name;
    order_.push_back(name);
    flags_.emplace(std::move(name), RegisteredFlag{id, std::move(entry)});
    return id;
  }

  bool Remove(std::string_view name) {
    std::lock_guard lock(mutex_);
    auto it = flags_.find(name);
    if (it == flags_.end()) return false;
    flags_.erase(it);
    order_.erase(std::find(order_.begin(), order_.end(), name));
    return true;
  }

  bool Set(std::string_view name, std::string_view text) {
    std::lock_guard lock(mutex_);
    auto it = flags_.find(name);
    return it != flags_.end() && SetChecked(it->second.entry, text, /*notify=*/true);
  }

  bool SetForRun(std::string_view name, std::string_view text) {
    std::lock_guard lock(mutex_);
    auto it = flags_.find(name);
    if (it == flags_.end()) return false;
    const FlagEntry& entry = it->second.entry;
    const std::string previous = entry.getter();
    if (!SetChecked(entry, text, /*notify=*/true)) return false;
    auto [run, first_time] = run_values_.try_emplace(std::string(name));
    if (first_time) run->second.saved = previous;
    run->second.given = entry.getter();
    return true;
  }

  bool SetFromFile(std::string_view name, std::string_view text) {
    std::lock_guard lock(mutex_);
    auto it = flags_.find(name);
    if (it == flags_.end()) return false;
    const FlagEntry& entry = it->second.entry;
    auto run = run_values_.find(name);
    if (run == run_values_.end()) return SetChecked(entry, text, /*notify=*/true);
    // The value given for this run stays; the file's value, checked, is what a save keeps.
    const std::string current = entry.getter();
    if (!SetChecked(entry, text, /*notify=*/false)) return false;
    run->second.saved = entry.getter();
    entry.setter(current);
    return true;
  }

  bool GivenForRun(std::string_view name) {
    std::lock_guard lock(mutex_);
    return run_values_.contains(name);
  }

  std::optional<std::string> TextToSave(std::string_view name) {
    std::lock_guard lock(mutex_);
    auto it = flags_.find(name);
    if (it == flags_.end()) return std::nullopt;
    std::string text = it->second.entry.getter();
    auto run = run_values_.find(name);
    if (run != run_values_.end() && text == run->second.given) return run->second.saved;
    return text;
  }

  std::vector<std::string> NamesGivenForRun() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [name, run] : run_values_) names.push_back(name);
    return names;
  }

  void ForgetRunValues() {
    std::lock_guard lock(mutex_);
    run_values_.clear();
  }

  std::optional<std::string> Text(std::string_view name) {
    std::lock_guard lock(mutex_);
    auto it = flags_.find(name);
    if (it == flags_.end()) return std::nullopt;
    return it->second.entry.getter();
  }

  std::optional<FlagEntry> Find(std::string_view name) {
    std::lock_guard lock(mutex_);
    auto it = flags_.find(name);
    if (it == flags_.end()) return std::nullopt;
    return it->second.entry;
  }

  std::vector<std::string> Names() {
    std::lock_guard lock(mutex_);
    return order_;
  }

  bool Modify(std::string_view name, const std::function<void(FlagEntry&)>& change) {
    std::lock_guard lock(mutex_);
    auto it = flags_.find(name);
    if (it == flags_.end()) return false;
    const std::string kept_name = it->second.entry.name;
    change(it->second.entry);
    it->second.entry.name = kept_name;  // the key of the map cannot change
    return true;
  }

 private:
  Registry() { detail::LinkRuntimeFlags(); }

  // Sets the flag through its checks; a refused text leaves the variable as it was.
  static bool SetChecked(const FlagEntry& entry, std::string_view text, bool notify) {
    if (!entry.allowed.empty() && std::find(entry.allowed.begin(), entry.allowed.end(), text) == entry.allowed.end()) {
      return false;
    }
    if (entry.validator && !entry.validator(text)) return false;
    const std::string previous = entry.getter();
    if (!entry.setter(text)) return false;
    if (!WithinLimits(entry) || !SavedWhole(entry)) {
      entry.setter(previous);
      return false;
    }
    if (notify && entry.on_change) entry.on_change(text);
    return true;
  }

  // A flag that is saved holds no value longer than the settings file keeps.
  static bool SavedWhole(const FlagEntry& entry) {
    if (entry.transient) return true;
    const size_t saved_bytes = SavedValueText(entry, entry.getter()).size();
    if (saved_bytes <= kMaxSavedValueBytes) return true;
    log::Core().warn("flag '{}': a value of {} bytes as saved is longer than the {} a setting keeps; refused",
                     entry.name, saved_bytes, kMaxSavedValueBytes);
    return false;
  }

  static bool WithinLimits(const FlagEntry& entry) {
    if (!entry.minimum && !entry.maximum) return true;
    const std::optional<double> value = ParseDouble(entry.getter());
    if (!value || std::isnan(*value)) return false;
    if (entry.minimum && *value < *entry.minimum) return false;
    if (entry.maximum && *value > *entry.maximum) return false;
    return true;
  }

  // Setters and getters run under the lock, so a setter that itself sets another
  // flag through the registry is served by the same thread.
  std::recursive_mutex mutex_;
  std::map<std::string, RegisteredFlag, std::less<>> flags_;
  std::vector<std::string> order_;
  uint64_t next_id_ = 1;
  // The flags given for this run: the value given (as the getter gives it back) and
  // the value a save writes while the flag still holds it.
  struct RunValue {
    std::string given;
    std::string saved;
  };
  std::map<std::string, RunValue, std::less<>> run_values_;
};

}  // namespace

std::optional<uint64_t> RegisterFlag(FlagEntry entry) { return Registry::Instance().Add(std::move(entry)); }
bool UnregisterFlag(std::string_view name) { return Registry::Instance().Remove(name); }
bool SetFlagByName(std::string_view name, std::string_view text) { return Registry::Instance().Set(name, text); }
bool SetFlagForRun(std::string_view name, std::string_view text) { return Registry::Instance().SetForRun(name, text); }
bool SetFlagFromFile(std::string_view name, std::string_view text) {
  return Registry::Instance().SetFromFile(name, text);
}
bool IsGivenForRun(std::string_view name) { return Registry::Instance().GivenForRun(name); }
std::vector<std::string> FlagsGivenForRun() { return Registry::Instance().NamesGivenForRun(); }
std::optional<std::string> GetFlagTextToSave(std::string_view name) { return Registry::Instance().TextToSave(name); }
void ForgetFlagsGivenForRun() { Registry::Instance().ForgetRunValues(); }
std::optional<std::string> GetFlagText(std::string_view name) { return Registry::Instance().Text(name); }
std::optional<FlagEntry> FindFlag(std::string_view name) { return Registry::Instance().Find(name); }
std::vector<std::string> FlagNames() { return Registry::Instance().Names(); }
bool ModifyFlag(std::string_view name, const std::function<void(FlagEntry&)>& change) {
  return Registry::Instance().Modify(name, change);
}

FlagRegistrar::FlagRegistrar(FlagEntry entry) {
  std::string name = entry.name;
  if (RegisterFlag(std::move(entry))) name_ = std::move(name);
}

FlagRegistrar::~FlagRegistrar() {
  if (!name_.empty()) UnregisterFlag(name_);
  name_.clear();
}

FlagRegistrar& FlagRegistrar::apply_(const std::function<void(FlagEntry&)>& change) {
  if (!name_.empty()) ModifyFlag(name_, change);
  return *this;
}

FlagRegistrar& FlagRegistrar::range(double minimum, double maximum) {
  return apply_([&](FlagEntry& entry) {
    entry.minimum = minimum;
    entry.maximum = maximum;
  });
}

FlagRegistrar& FlagRegistrar::lifecycle(Lifecycle value) {
  return apply_([&](FlagEntry& entry) { entry.lifecycle = value; });
}

FlagRegistrar& FlagRegistrar::allowed(std::vector<std::string> values) {
  return apply_([&](FlagEntry& entry) { entry.allowed = std::move(values); });
}

}  // namespace rex::cvar
