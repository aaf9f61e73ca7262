// Typed flags with a program-wide variable and an accessor FLAGS_<name>_storage_.
//
// In one .cc file, at global namespace scope:
//   REX_DEFINE_FLAG(int32_t, frame_cap, 0, "GPU", "Frame cap in FPS (0 = uncapped)", .Range(0, 1000));
//   REX_DEFINE_FLAG(std::string, gpu_backend, "auto", "GPU", "Graphics backend",
//                   .Allowed({"auto", "d3d12", "vulkan"}).Restart());
// and where other files use it:
//   REX_DECLARE_FLAG(int32_t, frame_cap);
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "rex/cvar/flag_text.h"
#include "rex/cvar/registry.h"

namespace rex::cvar {

template <typename T>
constexpr FlagType FlagTypeOf() {
  if constexpr (std::is_same_v<T, bool>)
    return FlagType::kBool;
  else if constexpr (std::is_same_v<T, int32_t>)
    return FlagType::kInt32;
  else if constexpr (std::is_same_v<T, uint32_t>)
    return FlagType::kUint32;
  else if constexpr (std::is_same_v<T, double>)
    return FlagType::kDouble;
  else {
    static_assert(std::is_same_v<T, std::string>, "flags are bool, int32_t, uint32_t, double or std::string");
    return FlagType::kString;
  }
}

template <typename T>
std::string FormatValue(const T& value) {
  if constexpr (std::is_same_v<T, bool>)
    return FormatBool(value);
  else if constexpr (std::is_same_v<T, double>)
    return FormatDouble(value);
  else if constexpr (std::is_same_v<T, std::string>)
    return value;
  else
    return FormatInt(value);
}

// Converts text into `variable` by the rules of T; false (and no change) when refused.
template <typename T>
bool ParseInto(std::string_view text, T& variable) {
  if constexpr (std::is_same_v<T, bool>) {
    variable = ParseBool(text);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    variable.assign(text);
    return true;
  } else {
    std::optional<T> value;
    if constexpr (std::is_same_v<T, int32_t>)
      value = ParseInt32(text);
    else if constexpr (std::is_same_v<T, uint32_t>)
      value = ParseUint32(text);
    else
      value = ParseDouble(text);
    if (!value) return false;
    variable = *value;
    return true;
  }
}

// A FlagEntry under construction, with chainable limits.
struct FlagBuilder {
  FlagEntry entry;

  FlagBuilder&& Range(double minimum, double maximum) && {
    entry.minimum = minimum;
    entry.maximum = maximum;
    return std::move(*this);
  }
  FlagBuilder&& Allowed(std::vector<std::string> values) && {
    entry.allowed = std::move(values);
    return std::move(*this);
  }
  FlagBuilder&& Restart() && {
    entry.lifecycle = Lifecycle::kRequiresRestart;
    return std::move(*this);
  }
  FlagBuilder&& Transient() && {
    entry.transient = true;
    return std::move(*this);
  }
  operator FlagEntry() && { return std::move(entry); }
};

// An entry whose setter and getter work on the variable that `storage` returns.
template <typename T>
FlagBuilder MakeFlagEntry(std::string name, std::string category, std::string description, T& (*storage)()) {
  FlagBuilder builder;
  builder.entry.name = std::move(name);
  builder.entry.type = FlagTypeOf<T>();
  builder.entry.category = std::move(category);
  builder.entry.description = std::move(description);
  builder.entry.setter = [storage](std::string_view text) { return ParseInto(text, storage()); };
  builder.entry.getter = [storage] { return FormatValue(storage()); };
  builder.entry.on_change = [](std::string_view) {};
  builder.entry.default_value = FormatValue(storage());
  return builder;
}

}  // namespace rex::cvar

#define REX_DECLARE_FLAG(type, name) type& FLAGS_##name##_storage_()

#define REX_DEFINE_FLAG(type, name, default_value, category, description, ...)                           \
  type& FLAGS_##name##_storage_() {                                                                      \
    static type value{default_value};                                                                    \
    return value;                                                                                        \
  }                                                                                                      \
  static ::rex::cvar::FlagRegistrar rex_flag_registrar_##name {                                          \
    ::rex::cvar::MakeFlagEntry<type>(#name, category, description, &FLAGS_##name##_storage_) __VA_ARGS__ \
  }
