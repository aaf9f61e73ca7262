// One flag of the registry: its name, type, help, text conversions and limits.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rex::cvar {

// Type codes as stored in a FlagEntry.
enum class FlagType : int32_t {
  kBool = 0,
  kInt32 = 1,
  kUint32 = 2,
  kDouble = 5,
  kString = 6,
};

// When a changed value takes effect: at once, or at the next start of the game.
enum class Lifecycle : int32_t {
  kImmediate = 1,
  kRequiresRestart = 2,
};

struct FlagEntry {
  std::string name;
  FlagType type = FlagType::kString;
  std::string category;
  std::string description;
  // Converts text into the flag's variable; false leaves the variable unchanged.
  std::function<bool(std::string_view)> setter;
  // The variable's value as text.
  std::function<std::string()> getter;
  // Told the new text after every accepted change made through the registry.
  std::function<void(std::string_view)> on_change;
  Lifecycle lifecycle = Lifecycle::kImmediate;
  // Inclusive limits on the numeric value, checked by the registry.
  std::optional<double> minimum;
  std::optional<double> maximum;
  // When not empty, the only texts the registry accepts.
  std::vector<std::string> allowed;
  // An extra check of a text before it reaches the setter.
  std::function<bool(std::string_view)> validator;
  std::string default_value;
  // Never written to configuration files (values given per run: paths, log file).
  bool transient = false;
};

}  // namespace rex::cvar
