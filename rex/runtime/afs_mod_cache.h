// The archive mod cache: enabled mods replace entries of the game's ".afs" archives.
//
// A mod is a folder in the mods root. The file that replaces entry N of the archive
// <region>/<archive>.afs of the game data is
//   mods/<mod>/<region>/<archive>.afs/<N>            (a file), or
//   mods/<mod>/<region>/<archive>.afs/<N>/<any name>  (the one file in that folder).
// A mod is disabled when its folder name ends with ".disabled" or it holds an entry
// named ".disabled". When two enabled mods replace one entry, the mod whose folder
// name sorts first wins. A replacement whose real location (links followed) is
// outside its mod's folder, or a mod folder that leads outside the mods folder, is
// refused. Archive and region names match in any case. Whatever an archive's
// folder holds that replaces no entry is logged as a warning with its path and
// why: a name that is no entry index (0 to 4294967295), a file that is neither a
// file nor a folder (a FIFO), a link that cannot be followed (a loop), an entry
// folder without exactly one file, a second mod's file for one entry; so is a
// folder of the mods folder that cannot be read.
//
// The mods folder is read once, at the first lookup after a reset; the shell resets
// the cache before each launch so that mods enabled in the launcher take effect.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string_view>

namespace rex::filesystem {

// The one mods folder of a game data root: "mods" beside it when the game data
// folder is named "assets", else "mods" inside it. The launcher, the archive mods
// and the model pipeline all use this folder.
std::filesystem::path ModsRootFor(const std::filesystem::path& game_data_root);

void AfsSetModsRoot(std::filesystem::path root);
std::filesystem::path AfsModsRoot();

// Forgets what was read; the next lookup reads the mods folder again.
void AfsResetModCache();
// Counts the resets (and changes of the mods folder): what was derived from the
// replacements under another count is out of date.
uint64_t AfsModCacheGeneration();

// The host files that replace entries of `archive_name` (a file name such as
// "data_us.afs") in the region folder `region`, by entry index; empty when none does.
using AfsReplacements = std::map<uint32_t, std::filesystem::path>;
AfsReplacements AfsFindModReplacements(std::string_view region, std::string_view archive_name);

}  // namespace rex::filesystem
