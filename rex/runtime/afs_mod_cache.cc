/*
 * Finds the files that replace archive entries, in folders laid out as mods root, mod, region,
 * archive, entry index. The first lookup after a change of root or a reset walks the whole tree
 * once, and later lookups are answered from the map it fills. Each candidate's path is resolved
 * through its links and must lie inside its mod's folder. The free functions at the end forward to
 * one shared cache, whose mutex guards all its state.
 */
#include "rex/runtime/afs_mod_cache.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "rex/logging/escaped_text.h"
#include "rex/logging/log.h"

namespace rex::filesystem {
namespace {

namespace fs = std::filesystem;

using ArchiveKey = std::pair<std::string, std::string>;  // region, archive, both in lower case

std::string Lowercase(std::string_view text) {
  std::string result(text);
  // The cast matters: tolower is undefined for a negative char other than EOF.
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

void WarnNotUsed(const fs::path& path, std::string_view why) {
  log::Core().warn("mods: {} is not used: {}", log::Escaped(path.string()), why);
}

// A mod is switched off by its folder's name or by an entry called ".disabled" in it. If that
// lookup fails, the entry counts as absent and nothing is thrown.
bool IsDisabled(const fs::path& mod_folder) {
  const std::string name = mod_folder.filename().string();
  std::error_code error;
  return name.ends_with(".disabled") || fs::exists(mod_folder / ".disabled", error);
}

// The whole name must be a decimal number that fits 32 bits. "12" and "0012" both give 12;
// "12.bin", "-1", an empty name and "4294967296" give nothing.
std::optional<uint32_t> EntryIndex(const std::string& name) {
  uint32_t index = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index, 10);
  if (error != std::errc{} || end != name.data() + name.size()) return std::nullopt;
  return index;
}

// Compares whole path components, so "/mods/ab" is not inside "/mods/a" as a text prefix would
// suggest. A folder is not inside itself. The test is purely textual, so callers pass canonical
// paths.
bool IsInside(const fs::path& path, const fs::path& folder) {
  const auto [folder_end, path_it] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return folder_end == folder.end() && path_it != path.end();
}

// The folder's entries; a listing that fails (at its start or part way) is logged.
std::vector<fs::directory_entry> ListFolder(const fs::path& folder) {
  std::vector<fs::directory_entry> entries;
  std::error_code error;
  // increment with an error code reports a failure instead of throwing; the entries read up to
  // then are still returned.
  for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
    entries.push_back(*it);
  }
  if (error) log::Core().warn("mods: {} cannot be read: {}", log::Escaped(folder.string()), error.message());
  return entries;
}

// The entry's type with links followed; nothing, logged, when it cannot be told
// (a link loop, a link to nothing).
std::optional<fs::file_type> TypeOf(const fs::directory_entry& entry) {
  std::error_code error;
  const fs::file_status status = entry.status(error);
  if (error) {
    WarnNotUsed(entry.path(), error.message());
    return std::nullopt;
  }
  return status.type();
}

// The replacement file an entry names: the entry itself when it is a file, else
// the one file in that folder; nothing, logged, otherwise.
std::optional<fs::path> ReplacementFile(const fs::directory_entry& entry) {
  const std::optional<fs::file_type> type = TypeOf(entry);
  if (!type) return std::nullopt;
  if (*type == fs::file_type::regular) return entry.path();
  if (*type != fs::file_type::directory) {
    WarnNotUsed(entry.path(), "it is neither a file nor a folder");
    return std::nullopt;
  }
  std::optional<fs::path> found;
  for (const fs::directory_entry& file : ListFolder(entry.path())) {
    const std::optional<fs::file_type> file_type = TypeOf(file);
    if (!file_type) continue;
    // Subfolders and other non-files are skipped with a warning and do not spoil the entry.
    if (*file_type != fs::file_type::regular) {
      WarnNotUsed(file.path(), "it is not a file (an entry's folder is read for its one file)");
      continue;
    }
    // A listing has no set order, so with two files the choice would be arbitrary; the entry gets
    // no replacement at all.
    if (found) {
      log::Core().warn("mods: {} holds more than one file; the entry is not replaced",
                       log::Escaped(entry.path().string()));
      return std::nullopt;
    }
    found = file.path();
  }
  if (!found) WarnNotUsed(entry.path(), "the entry's folder holds no file");
  return found;
}

// The public methods take the mutex; Load, AddMod and AddEntry rely on Find holding it and must
// not lock it again.
class ModCache {
 public:
  static ModCache& Instance() {
    static ModCache cache;
    return cache;
  }

  void SetRoot(fs::path root) {
    std::lock_guard lock(mutex_);
    root_ = std::move(root);
    // Only marks the map as stale. The folders are read by the next Find, so setting a root costs
    // no disk access.
    loaded_ = false;
    ++generation_;
  }
  fs::path Root() {
    std::lock_guard lock(mutex_);
    return root_;
  }
  void Reset() {
    std::lock_guard lock(mutex_);
    loaded_ = false;
    ++generation_;
  }
  // Changes with each SetRoot and Reset but not with loading, so a caller that keeps a result can
  // compare numbers to learn that it may be stale.
  uint64_t Generation() {
    std::lock_guard lock(mutex_);
    return generation_;
  }

  // Returns the replacements by value, so they outlive a later reload. The call that loads holds
  // the lock for the whole folder walk, and other callers wait for it.
  AfsReplacements Find(std::string_view region, std::string_view archive) {
    std::lock_guard lock(mutex_);
    if (!loaded_) Load();
    auto it = replacements_.find(ArchiveKey{Lowercase(region), Lowercase(archive)});
    if (it == replacements_.end()) return {};
    return it->second;
  }

 private:
  void Load() {
    replacements_.clear();
    // Set before the early returns, so a missing or unreadable root is not tried again on every
    // lookup, only after SetRoot or Reset.
    loaded_ = true;
    std::error_code error;
    if (root_.empty() || !fs::is_directory(root_, error)) return;
    std::vector<fs::path> mods;
    for (const fs::directory_entry& entry : ListFolder(root_)) {
      const std::optional<fs::file_type> type = TypeOf(entry);
      // An empty type compares unequal to directory, so an entry whose type cannot be told is left
      // out.
      if (type == fs::file_type::directory && !IsDisabled(entry.path())) mods.push_back(entry.path());
    }
    // The order decides conflicts: the first mod to name an entry keeps it, so folder "a" wins
    // over folder "b".
    std::sort(mods.begin(), mods.end());
    const fs::path real_root = fs::canonical(root_, error);
    if (error) {
      log::Core().error("mods: the mods folder {} cannot be resolved: {}", log::Escaped(root_.string()),
                        error.message());
      return;
    }
    for (const fs::path& mod : mods) AddMod(real_root, mod);
    log::Core().info("mods: {} enabled mods in {}", mods.size(), log::Escaped(root_.string()));
  }

  // Every resolved path of a replacement lies inside the mods folder and its mod's
  // folder, so a mod folder that is a link must lead to a folder in the mods folder.
  void AddMod(const fs::path& real_root, const fs::path& mod) {
    std::error_code error;
    const fs::path real_mod = fs::canonical(mod, error);
    if (error || !IsInside(real_mod, real_root)) {
      log::Core().warn("mods: refused {}: it leads outside the mods folder {}", log::Escaped(mod.string()),
                       log::Escaped(real_root.string()));
      return;
    }
    for (const fs::directory_entry& region : ListFolder(mod)) {
      // Anything here that is not a folder, such as a text file beside the regions, is passed over
      // without a warning.
      if (TypeOf(region) != fs::file_type::directory) continue;
      for (const fs::directory_entry& archive : ListFolder(region.path())) {
        if (TypeOf(archive) != fs::file_type::directory ||
            !Lowercase(archive.path().filename().string()).ends_with(".afs")) {
          continue;
        }
        for (const fs::directory_entry& entry : ListFolder(archive.path())) {
          const std::optional<uint32_t> index = EntryIndex(entry.path().filename().string());
          if (!index) {
            WarnNotUsed(entry.path(), "its name is no entry index (0 to 4294967295)");
            continue;
          }
          AddEntry(real_mod, region.path().filename().string(), archive.path().filename().string(), *index, entry);
        }
      }
    }
  }

  // Resolves the file's links before the check, so a link inside the mod is accepted only if its
  // target is inside too. AddMod has already placed real_mod inside the mods folder, which places
  // the file there as well.
  void AddEntry(const fs::path& real_mod, const std::string& region, const std::string& archive, uint32_t index,
                const fs::directory_entry& entry) {
    const std::optional<fs::path> file = ReplacementFile(entry);
    if (!file) return;
    std::error_code error;
    const fs::path real_file = fs::canonical(*file, error);
    if (error) {
      WarnNotUsed(*file, error.message());
      return;
    }
    if (!IsInside(real_file, real_mod)) {
      log::Core().warn("mods: refused {}: it leads outside its mod's folder {}", log::Escaped(file->string()),
                       log::Escaped(real_mod.string()));
      return;
    }
    // Reached only by an accepted file, so a refused one creates no empty record for its archive.
    AfsReplacements& replacements = replacements_[ArchiveKey{Lowercase(region), Lowercase(archive)}];
    // emplace keeps an existing replacement. Besides two mods, a clash can come from one archive
    // folder that holds both "7" and "007".
    const auto [it, inserted] = replacements.emplace(index, real_file);
    if (!inserted) {
      WarnNotUsed(real_file, fmt::format("{} replaces entry {} of {} already", it->second.string(), index, archive));
    }
  }

  std::mutex mutex_;
  fs::path root_;
  bool loaded_ = false;
  uint64_t generation_ = 0;
  std::map<ArchiveKey, AfsReplacements> replacements_;
};

}  // namespace

// Works on the path's text alone. "game/assets" gives "game/mods", and "game" gives "game/mods"
// too.
std::filesystem::path ModsRootFor(const std::filesystem::path& game_data_root) {
  const std::filesystem::path root = game_data_root.lexically_normal();
  // A trailing slash leaves the path without a filename; parent_path removes it, so "game/assets/"
  // is still recognised as the assets folder.
  const std::filesystem::path folder = root.has_filename() ? root : root.parent_path();
  if (folder.filename() == "assets") return folder.parent_path() / "mods";
  return folder / "mods";
}

void AfsSetModsRoot(std::filesystem::path root) { ModCache::Instance().SetRoot(std::move(root)); }
std::filesystem::path AfsModsRoot() { return ModCache::Instance().Root(); }
void AfsResetModCache() { ModCache::Instance().Reset(); }
uint64_t AfsModCacheGeneration() { return ModCache::Instance().Generation(); }

AfsReplacements AfsFindModReplacements(std::string_view region, std::string_view archive_name) {
  return ModCache::Instance().Find(region, archive_name);
}

}  // namespace rex::filesystem
