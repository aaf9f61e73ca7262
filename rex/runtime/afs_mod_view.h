// Archives as the game reads them with mods in force.
//
// When an enabled mod replaces entries of an archive (afs_mod_cache.h), the file
// the game opens is a view of it, laid out as the game's table reader finds
// entries: from the table's first offset on, each entry at the 2 KB boundary after
// the one before it, so that the entries after a grown or shrunk one move with it.
// The table's rows are rewritten to match. The view is a map of its bytes onto
// pieces: the rewritten table, stretches of the archive file (read from it as they
// are wanted), the replacements' files and zeros; it copies nothing. Every open of
// an archive shares one layout until the mod cache is reset. A replacement the
// table reader could not take, for an entry past the archive's count or larger
// than kAfsMaxEntryBytes, is not used (logged): that entry keeps its own bytes.
#pragma once

#include <memory>
#include <string_view>

#include "rex/filesystem/device.h"

namespace rex::filesystem {

inline constexpr uint32_t kAfsAlignment = 0x800;
// The largest entry the game's table reader takes: it counts an entry's size in
// 16-bit sectors of kAfsAlignment bytes.
inline constexpr uint64_t kAfsMaxEntryBytes = uint64_t{0xFFFF} * kAfsAlignment;

// The read filter of the runtime's file system: for an ".afs" file at `guest_path`
// (the folder that holds it names the region) with replaced entries, the view;
// otherwise `archive` itself. A damaged archive is handed out unchanged (logged).
std::unique_ptr<File> ServeAfsModView(std::string_view guest_path, std::unique_ptr<File> archive);

}  // namespace rex::filesystem
