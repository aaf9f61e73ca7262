/*
 * Lists the matching files with their write times, sorts them and removes those past the first
 * `keep`. Errors are taken as codes, not exceptions, so one bad entry does not end the work.
 */
#include "src/main/prune_files.h"

#include <algorithm>
#include <vector>

#include "rex/logging/log.h"

namespace qvr1 {
namespace {

namespace fs = std::filesystem;

struct Candidate {
  fs::path path;
  fs::file_time_type written;  // the oldest possible time when it cannot be read
};

std::vector<Candidate> CollectCandidates(const fs::path& folder, const std::string& prefix) {
  std::vector<Candidate> candidates;
  std::error_code error;
  fs::directory_iterator entry(folder, error);
  if (error) {
    rex::log::Core().warn("qvr1: cannot list {} for pruning: {}", folder.string(), error.message());
    return candidates;
  }
  // A failed increment turns the iterator into the end one: the loop stops, and the files found so
  // far are still pruned.
  for (; entry != fs::directory_iterator(); entry.increment(error)) {
    std::error_code status_error;
    if (!fs::is_regular_file(entry->path(), status_error)) continue;
    if (!entry->path().filename().string().starts_with(prefix)) continue;
    std::error_code time_error;
    const fs::file_time_type written = fs::last_write_time(entry->path(), time_error);
    // The minimum time sorts last, so such a file is among the first to go.
    candidates.push_back({entry->path(), time_error ? fs::file_time_type::min() : written});
  }
  if (error) {
    rex::log::Core().warn("qvr1: listing {} for pruning stopped early: {}", folder.string(), error.message());
  }
  return candidates;
}

}  // namespace

void PruneOldFiles(const fs::path& folder, const std::string& prefix, size_t keep) {
  std::error_code error;
  // Returns before the listing, so a missing folder logs no warning.
  if (!fs::is_directory(folder, error)) return;
  std::vector<Candidate> candidates = CollectCandidates(folder, prefix);
  if (candidates.size() <= keep) return;
  // Newest first; files whose time cannot be read count as the oldest.
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.written > b.written; });
  // With 12 files and a `keep` of 10, indices 10 and 11 are removed; a `keep` of 0 removes them
  // all.
  for (size_t i = keep; i < candidates.size(); ++i) {
    std::error_code removal;
    // For a link this removes the link, not its target.
    if (fs::remove(candidates[i].path, removal)) {
      rex::log::Core().info("qvr1: pruned old file {}", candidates[i].path.string());
    }
  }
}

}  // namespace qvr1
