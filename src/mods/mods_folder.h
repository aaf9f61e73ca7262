// The mods folder as the launcher sees it: one mod per sub-folder of the mods
// folder (FindModsRoot), disabled by a ".disabled" suffix on the
// folder or by a ".disabled" marker inside it, described by an optional
// "manifest.txt" of key=value lines. Every operation runs on the UI thread and
// reads the folder anew; nothing is cached here (the launcher keeps its list in
// mod_list.h).
//
// A mod is addressed by its folder name without the ".disabled" suffix. Names
// that are not one plain folder name ("..", separators, empty) are refused, so
// no name from outside reaches a path outside the mods folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qvr1 {

// The suffix of a disabled mod's folder name, and the name of the marker file
// that disables a mod.
inline constexpr std::string_view kModDisabledSuffix = ".disabled";
inline constexpr const char* kModDisabledMarker = ".disabled";

struct ModInfo {
  std::string folder;  // without any ".disabled" suffix
  bool enabled = true;
  std::string name;
  std::string description;
  std::string author;
  std::string version;
  std::string type;  // the manifest's, else the type inferred from the files
  std::string source;
  std::string target;
  int32_t file_count = 0;  // regular files at any depth, the manifest included, the ".disabled" marker not
};

// The mods folder of the game data in use (rex::filesystem::ModsRootFor, set when
// the paths are configured); before that, the one of the game data the start-up
// would find: "mods" beside the nearest "assets" folder of the executable's
// folder and its five parents, else the executable's folder / "mods".
std::filesystem::path FindModsRoot();

// The text without a trailing ".disabled" (only when it is at least 9 characters long).
std::string StripDisabledSuffix(std::string_view text);

// One folder name: not empty, not "." or "..", without '/', '\' or NUL.
bool IsPlainModName(std::string_view name);

// The folder of the mod: root / name when it exists, else the folder of the same
// name disabled by its suffix when that one exists, else root / name.
std::filesystem::path ModFolderPath(const std::string& name);
std::filesystem::path ModFolderPath(const std::filesystem::path& root, const std::string& name);

// Enabled mods first, each group by folder name in byte order. A folder that
// cannot be read is logged as a warning; with `warned` given, only the first time
// for each folder (the folders warned about are kept there).
using WarnedFolders = std::set<std::filesystem::path>;
std::vector<ModInfo> ScanMods();
std::vector<ModInfo> ScanMods(const std::filesystem::path& root, WarnedFolders* warned = nullptr);

// Enabling removes the mod's ".disabled" marker and suffix; disabling writes the
// marker, unless something that is no regular file (a FIFO) stands there already:
// that one is left as it is, with a warning, and disables the mod as it is.
void SetModEnabled(const std::string& name, bool enabled);
void SetModEnabled(const std::filesystem::path& root, const std::string& name, bool enabled);

// Empty when the manifest or the key is absent.
std::string ReadModManifestValue(const std::string& name, const std::string& key);
std::string ReadModManifestValue(const std::filesystem::path& root, const std::string& name, const std::string& key);

// Rewrites the manifest with the key as its last line (removed when the value is
// empty); line breaks inside the value become spaces. False, and logged, when the
// manifest cannot be read or written or the name or key is refused.
bool SetModManifestValue(const std::string& name, const std::string& key, const std::string& value);
bool SetModManifestValue(const std::filesystem::path& root, const std::string& name, const std::string& key,
                         const std::string& value);

}  // namespace qvr1
