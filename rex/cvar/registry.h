// The flag registry: every flag of the process by name.
//
// A flag's variable lives with its owner; the registry reaches it only through the
// entry's setter and getter. Setting a flag through the registry checks the entry's
// allowed texts, its validator and its numeric limits; a refused text leaves the
// variable as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "rex/cvar/flag_entry.h"
#include "rex/cvar/flag_text.h"

namespace rex::cvar {

// Adds a flag. Refused (no id) when the name is empty or taken, or a callable is missing.
std::optional<uint64_t> RegisterFlag(FlagEntry entry);
// Removes a flag by name; false when no such flag exists.
bool UnregisterFlag(std::string_view name);

// Sets a flag from text through its setter and the registry's checks.
bool SetFlagByName(std::string_view name, std::string_view text);

// Flags given for this run (the command line and the environment) win over
// configuration files for the run and reach a saved file only when they change:
// SetFlagForRun sets the flag as SetFlagByName does and marks it given, keeping
// the value it held before as the value to save. SetFlagFromFile sets a flag that
// was not given for the run; for one that was, the flag keeps its value and the
// file's value (checked as a set would check it) becomes the value to save.
// GetFlagTextToSave is the flag's text, or the value to save while the flag still
// holds the value it was given.
bool SetFlagForRun(std::string_view name, std::string_view text);
bool SetFlagFromFile(std::string_view name, std::string_view text);
bool IsGivenForRun(std::string_view name);
std::vector<std::string> FlagsGivenForRun();
std::optional<std::string> GetFlagTextToSave(std::string_view name);
// Forgets which flags were given for the run (a new run starts; tests).
void ForgetFlagsGivenForRun();
// The flag's value as text, or nothing when no such flag exists.
std::optional<std::string> GetFlagText(std::string_view name);
// A copy of the flag's entry (limits, type, category), or nothing.
std::optional<FlagEntry> FindFlag(std::string_view name);
// The names of every flag, in registration order.
std::vector<std::string> FlagNames();

// Changes a registered entry in place; false when no such flag exists.
bool ModifyFlag(std::string_view name, const std::function<void(FlagEntry&)>& change);

// A flag's value converted to T (bool, an integer type, double or std::string);
// nothing when the flag does not exist or its text does not convert to T.
template <typename T>
std::optional<T> Query(std::string_view name) {
  std::optional<std::string> text = GetFlagText(name);
  if (!text) return std::nullopt;
  if constexpr (std::is_same_v<T, bool>) {
    if (*text == "true") return true;
    if (*text == "false") return false;
    return std::nullopt;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return text;
  } else if constexpr (std::is_floating_point_v<T>) {
    std::optional<double> value = ParseDouble(*text);
    if (!value) return std::nullopt;
    return static_cast<T>(*value);
  } else {
    static_assert(std::is_integral_v<T>, "Query supports bool, integers, floating point and std::string");
    if constexpr (std::is_signed_v<T>) {
      std::optional<int32_t> value = ParseInt32(*text);
      if (!value) return std::nullopt;
      return static_cast<T>(*value);
    } else {
      std::optional<uint32_t> value = ParseUint32(*text);
      if (!value) return std::nullopt;
      return static_cast<T>(*value);
    }
  }
}

// Registers one flag for the lifetime of the registrar and removes it at the end.
// The name stays empty when the registry refused the entry; the modifiers then
// change nothing in the registry.
class FlagRegistrar {
 public:
  explicit FlagRegistrar(FlagEntry entry);
  ~FlagRegistrar();
  FlagRegistrar(const FlagRegistrar&) = delete;
  FlagRegistrar& operator=(const FlagRegistrar&) = delete;

  FlagRegistrar& range(double minimum, double maximum);
  FlagRegistrar& lifecycle(Lifecycle value);
  FlagRegistrar& allowed(std::vector<std::string> values);

  const std::string& name() const { return name_; }

 private:
  FlagRegistrar& apply_(const std::function<void(FlagEntry&)>& change);

  std::string name_;
};

}  // namespace rex::cvar
