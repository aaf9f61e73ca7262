// Archives as the game reads them with mods in force.
//
// When an enabled mod replaces entries of an archive (afs_mod_cache.h), the file
// the game opens is a view of it: the archive's bytes unchanged, except that the
// table rows of the replaced entries name the replacements, which follow the
// archive's own bytes, each at the next 2 KB boundary (zero bytes between). Reading
// a replaced entry through its table row therefore yields the mod's bytes.
#pragma once

#include <memory>
#include <string_view>

#include "rex/filesystem/device.h"

namespace rex::filesystem {

inline constexpr uint32_t kAfsAlignment = 0x800;

// The read filter of the runtime's file system: for an ".afs" file at `guest_path`
// (the folder that holds it names the region) with replaced entries, the view;
// otherwise `archive` itself. A damaged archive is handed out unchanged (logged).
std::unique_ptr<File> ServeAfsModView(std::string_view guest_path, std::unique_ptr<File> archive);

}  // namespace rex::filesystem
