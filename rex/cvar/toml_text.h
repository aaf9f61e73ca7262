// The TOML spelling of a flag's key and value, as a configuration file and the
// registry's check of a saved value's length both need it.
#pragma once

#include <string>

#include "rex/cvar/flag_entry.h"

namespace rex::cvar {

// A key as a TOML line or table heading names it: bare when it holds only
// letters, digits, '_' and '-', else a quoted string.
std::string TomlKey(const std::string& key);

// A flag's value as the file holds it (the right-hand side of its line); a text
// that does not read as the flag's type stays a string.
std::string SavedValueText(const FlagEntry& entry, const std::string& text);

}  // namespace rex::cvar
