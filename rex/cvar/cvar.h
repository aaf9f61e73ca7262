// The flag registry and the ways flags are given: the command line, the
// environment and TOML configuration files.
//
// A flag given on the command line wins over the environment and the
// configuration files, and one given in the environment wins over the files;
// values given for the run are saved only once they change (registry.h).
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "rex/cvar/define_flag.h"
#include "rex/cvar/registry.h"

namespace rex::cvar {

// Applies the flags among the arguments (the program name not included) and returns
// the other arguments in order. A flag is written "--name=value" or "--name value";
// a bool flag given as "--name" alone is set to true. "--" ends the flags. An unknown
// flag, a missing value or a refused value is reported in the log and skipped.
std::vector<std::string> Init(std::span<const std::string> arguments);
std::vector<std::string> Init(int argc, char** argv);

// The environment variable that gives a flag: "REX_" and the name in capitals.
std::string EnvironmentVariableFor(std::string_view flag_name);
// Applies every flag whose environment variable is set, but those the command line
// gave; refused values are logged.
void ApplyEnvironment();

// Reads a TOML file of flags (tables by category; a flag is found by its key in any
// table), each set by SetFlagFromFile. A file that cannot be read or parsed changes
// no flag and is reported with its line; keys that name no flag and refused values
// are reported and skipped. Only a regular file within the limits of
// config_limits.h is read, and nesting past them is refused before parsing, like
// any other damaged file.
// Returns false when the file could not be read or parsed; `error` then says why.
bool LoadConfig(const std::filesystem::path& path, std::string* error = nullptr);
// The same for a text already read; `path` names it in messages.
bool LoadConfigText(std::string_view text, const std::filesystem::path& path, std::string* error = nullptr);

// Writes every flag that is not transient (or the named ones) to a TOML file, one
// table per category (config_format.h), each with its text to save. The file is
// replaced atomically (rex/filesystem/file_replacement.h) and the previous file is
// kept beside it with the suffix ".bak", itself replaced the same way. Settings
// whose text would be larger than the reader takes (config_limits.h) are not
// written. Returns false, with the reason in `error` and in the log, when the file
// or its copy could not be written; the previous file and copy are then untouched.
bool SaveConfig(const std::filesystem::path& path, std::string* error = nullptr);
bool SaveConfig(const std::filesystem::path& path, std::span<const std::string> names, std::string* error = nullptr);

}  // namespace rex::cvar
