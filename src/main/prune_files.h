// Log and crash-dump housekeeping: keeps the newest files of a kind in a folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace qvr1 {

// Removes all but the `keep` most recently written regular files (links followed)
// directly in `folder` whose names begin with `prefix`; other files and folders stay.
// Best effort: a missing folder, unreadable entries or times, and failed removals
// are passed over, and every removal is logged.
void PruneOldFiles(const std::filesystem::path& folder, const std::string& prefix, size_t keep);

}  // namespace qvr1
