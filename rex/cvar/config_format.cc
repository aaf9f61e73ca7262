#include "rex/cvar/config_format.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "rex/cvar/registry.h"
#include "rex/cvar/toml_text.h"

namespace rex::cvar {

std::string FormatConfig(std::span<const std::string> names) {
  std::vector<std::pair<std::string, std::string>> tables;  // category, its lines
  std::string top;
  for (const std::string& name : names) {
    const std::optional<FlagEntry> entry = FindFlag(name);
    const std::optional<std::string> text = GetFlagTextToSave(name);
    if (!entry || !text || entry->transient) continue;
    const std::string line = TomlKey(entry->name) + " = " + SavedValueText(*entry, *text) + "\n";
    if (entry->category.empty()) {
      top += line;
      continue;
    }
    auto table = std::find_if(tables.begin(), tables.end(), [&](const auto& t) { return t.first == entry->category; });
    if (table == tables.end()) table = tables.insert(tables.end(), {entry->category, ""});
    table->second += line;
  }
  std::string result = top;
  for (const auto& [category, lines] : tables) {
    if (!result.empty()) result += "\n";
    result += "[" + TomlKey(category) + "]\n" + lines;
  }
  return result;
}

}  // namespace rex::cvar
