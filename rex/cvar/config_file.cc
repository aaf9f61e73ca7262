// TOML configuration files of flags.
#include <fmt/format.h>

#include <toml++/toml.h>
#include <system_error>

#include "rex/cvar/config_format.h"
#include "rex/cvar/config_limits.h"
#include "rex/cvar/cvar.h"
#include "rex/filesystem/file_replacement.h"
#include "rex/logging/log.h"

namespace rex::cvar {
namespace {

bool Fail(std::string* error, std::string message) {
  log::Core().error("{}", message);
  if (error) *error = std::move(message);
  return false;
}

// The text a TOML value gives to a flag of the entry's type, or nothing on a type mismatch.
std::optional<std::string> TextForFlag(const FlagEntry& entry, const toml::node& node) {
  switch (entry.type) {
    case FlagType::kBool:
      if (auto value = node.value_exact<bool>()) return FormatBool(*value);
      return std::nullopt;
    case FlagType::kInt32:
    case FlagType::kUint32:
      if (auto value = node.value_exact<int64_t>()) return FormatInt(*value);
      return std::nullopt;
    case FlagType::kDouble:
      if (auto value = node.value_exact<double>()) return fmt::format("{}", *value);
      if (auto value = node.value_exact<int64_t>()) return FormatInt(*value);
      return std::nullopt;
    case FlagType::kString:
      if (auto value = node.value_exact<std::string>()) return *value;
      return std::nullopt;
  }
  return std::nullopt;
}

void ApplyValue(const std::filesystem::path& path, std::string_view key, const toml::node& node) {
  const uint32_t line = node.source().begin.line;
  const std::optional<FlagEntry> entry = FindFlag(key);
  if (!entry) {
    log::Core().warn("{}:{}: '{}' names no flag; ignored", path.string(), line, key);
    return;
  }
  const std::optional<std::string> text = TextForFlag(*entry, node);
  if (!text) {
    log::Core().warn("{}:{}: flag '{}' has a value of the wrong type; ignored", path.string(), line, key);
    return;
  }
  if (!SetFlagFromFile(key, *text)) {
    log::Core().warn("{}:{}: the value '{}' of flag '{}' was refused", path.string(), line, ShownValue(*text), key);
  }
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

}  // namespace

bool LoadConfig(const std::filesystem::path& path, std::string* error) {
  std::string reason;
  const std::optional<std::string> text = ReadConfigText(path, &reason);
  if (!text) return Fail(error, std::move(reason));
  return LoadConfigText(*text, path, error);
}

bool LoadConfigText(std::string_view text, const std::filesystem::path& path, std::string* error) {
  if (ConfigNestingDepth(text) > kMaxConfigNesting) {
    return Fail(error, fmt::format("{}: tables, arrays or keys nest deeper than {} levels; no flag was changed",
                                   path.string(), kMaxConfigNesting));
  }
  toml::table root;
  try {
    root = toml::parse(text, path.string());
  } catch (const toml::parse_error& parse_error) {
    return Fail(error, fmt::format("{}:{}: {}; no flag was changed", path.string(), parse_error.source().begin.line,
                                   parse_error.description()));
  }
  for (const auto& [key, node] : root) {
    if (const toml::table* table = node.as_table()) {
      for (const auto& [inner_key, inner_node] : *table) {
        if (inner_node.is_table()) {
          log::Core().warn("{}:{}: nested table '{}' ignored", path.string(), inner_node.source().begin.line,
                           inner_key.str());
          continue;
        }
        ApplyValue(path, inner_key.str(), inner_node);
      }
    } else {
      ApplyValue(path, key.str(), node);
    }
  }
  return true;
}

bool SaveConfig(const std::filesystem::path& path, std::string* error) { return SaveConfig(path, FlagNames(), error); }

bool SaveConfig(const std::filesystem::path& path, std::span<const std::string> names, std::string* error) {
  const std::string text = FormatConfig(names);
  // The reader refuses a larger file: the program would not take back what it saved.
  if (text.size() > kMaxConfigFileBytes) {
    return Fail(error, fmt::format("{}: the settings take {} bytes, more than the {} a configuration file is read to; "
                                   "not saved",
                                   path.string(), text.size(), kMaxConfigFileBytes));
  }
  std::string reason;
  std::optional<filesystem::FileReplacement> replacement = filesystem::FileReplacement::Begin(path, &reason);
  if (!replacement || !replacement->Append(text, &reason)) return Fail(error, std::move(reason));
  std::error_code ignored;
  // A FIFO or a device in the file's place holds nothing to keep; the new file replaces it.
  if (std::filesystem::is_regular_file(path, ignored) &&
      !filesystem::CopyFileReplacing(path, WithSuffix(path, ".bak"), &reason)) {
    return Fail(error, std::move(reason));
  }
  if (!replacement->Commit(&reason)) return Fail(error, std::move(reason));
  return true;
}

}  // namespace rex::cvar
