// The TOML text a configuration file holds: one line per flag, in the form a
// person would write it ("name = 0.1", "name = true", "name = \"text\""), the
// flags without a category first, then one table per category in the order the
// categories first occur.
#pragma once

#include <span>
#include <string>

namespace rex::cvar {

// The named flags that exist and are not transient, each with its text to save
// (GetFlagTextToSave), in the order given.
std::string FormatConfig(std::span<const std::string> names);

}  // namespace rex::cvar
