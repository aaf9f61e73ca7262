#include "rex/runtime/afs_mod_cache.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "rex/logging/log.h"

namespace rex::filesystem {
namespace {

namespace fs = std::filesystem;

using EntryKey = std::tuple<std::string, std::string, uint32_t>;  // region, archive, index

std::string Lowercase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

bool IsDisabled(const fs::path& mod_folder) {
  const std::string name = mod_folder.filename().string();
  std::error_code error;
  return name.ends_with(".disabled") || fs::exists(mod_folder / ".disabled", error);
}

std::optional<uint32_t> EntryIndex(const std::string& name) {
  uint32_t index = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index, 10);
  if (error != std::errc{} || end != name.data() + name.size()) return std::nullopt;
  return index;
}

bool IsInside(const fs::path& path, const fs::path& folder) {
  const auto [folder_end, path_it] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return folder_end == folder.end() && path_it != path.end();
}

// The replacement file an entry path names: the path itself when it is a file, else
// the one regular file in that folder.
std::optional<fs::path> ReplacementFile(const fs::path& entry_path) {
  std::error_code error;
  if (fs::is_regular_file(entry_path, error)) return entry_path;
  if (!fs::is_directory(entry_path, error)) return std::nullopt;
  std::optional<fs::path> found;
  for (const fs::directory_entry& file : fs::directory_iterator(entry_path, error)) {
    if (!file.is_regular_file(error)) continue;
    if (found) {
      log::Core().warn("mods: {} holds more than one file; the entry is not replaced", entry_path.string());
      return std::nullopt;
    }
    found = file.path();
  }
  return found;
}

class ModCache {
 public:
  static ModCache& Instance() {
    static ModCache cache;
    return cache;
  }

  void SetRoot(fs::path root) {
    std::lock_guard lock(mutex_);
    root_ = std::move(root);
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
  uint64_t Generation() {
    std::lock_guard lock(mutex_);
    return generation_;
  }

  std::optional<fs::path> Find(std::string_view region, std::string_view archive, uint32_t index) {
    std::lock_guard lock(mutex_);
    if (!loaded_) Load();
    auto it = replacements_.find(EntryKey{Lowercase(region), Lowercase(archive), index});
    if (it == replacements_.end()) return std::nullopt;
    return it->second;
  }

 private:
  void Load() {
    replacements_.clear();
    loaded_ = true;
    std::error_code error;
    if (root_.empty() || !fs::is_directory(root_, error)) return;
    std::vector<fs::path> mods;
    for (const fs::directory_entry& entry : fs::directory_iterator(root_, error)) {
      if (entry.is_directory(error) && !IsDisabled(entry.path())) mods.push_back(entry.path());
    }
    std::sort(mods.begin(), mods.end());
    const fs::path real_root = fs::canonical(root_, error);
    if (error) {
      log::Core().error("mods: the mods folder {} cannot be resolved: {}", root_.string(), error.message());
      return;
    }
    for (const fs::path& mod : mods) AddMod(real_root, mod);
    log::Core().info("mods: {} archive entries replaced by the mods in {}", replacements_.size(), root_.string());
  }

  // Every resolved path of a replacement lies inside the mods folder and its mod's
  // folder, so a mod folder that is a link must lead to a folder in the mods folder.
  void AddMod(const fs::path& real_root, const fs::path& mod) {
    std::error_code error;
    const fs::path real_mod = fs::canonical(mod, error);
    if (error || !IsInside(real_mod, real_root)) {
      log::Core().warn("mods: refused {}: it leads outside the mods folder {}", mod.string(), real_root.string());
      return;
    }
    for (const fs::directory_entry& region : fs::directory_iterator(mod, error)) {
      if (!region.is_directory(error)) continue;
      for (const fs::directory_entry& archive : fs::directory_iterator(region.path(), error)) {
        if (!archive.is_directory(error) || !Lowercase(archive.path().filename().string()).ends_with(".afs")) continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(archive.path(), error)) {
          const std::optional<uint32_t> index = EntryIndex(entry.path().filename().string());
          if (index)
            AddEntry(real_mod, region.path().filename().string(), archive.path().filename().string(), *index,
                     entry.path());
        }
      }
    }
  }

  void AddEntry(const fs::path& real_mod, const std::string& region, const std::string& archive, uint32_t index,
                const fs::path& entry_path) {
    const std::optional<fs::path> file = ReplacementFile(entry_path);
    if (!file) return;
    std::error_code error;
    const fs::path real_file = fs::canonical(*file, error);
    if (error || !IsInside(real_file, real_mod)) {
      log::Core().warn("mods: refused {}: it leads outside its mod's folder {}", file->string(), real_mod.string());
      return;
    }
    const auto [it, inserted] =
        replacements_.emplace(EntryKey{Lowercase(region), Lowercase(archive), index}, real_file);
    if (!inserted) {
      log::Core().warn("mods: {} entry {} is replaced by two mods; {} is kept", archive, index, it->second.string());
    }
  }

  std::mutex mutex_;
  fs::path root_;
  bool loaded_ = false;
  uint64_t generation_ = 0;
  std::map<EntryKey, fs::path> replacements_;
};

}  // namespace

std::filesystem::path ModsRootFor(const std::filesystem::path& game_data_root) {
  const std::filesystem::path root = game_data_root.lexically_normal();
  const std::filesystem::path folder = root.has_filename() ? root : root.parent_path();
  if (folder.filename() == "assets") return folder.parent_path() / "mods";
  return folder / "mods";
}

void AfsSetModsRoot(std::filesystem::path root) { ModCache::Instance().SetRoot(std::move(root)); }
std::filesystem::path AfsModsRoot() { return ModCache::Instance().Root(); }
void AfsResetModCache() { ModCache::Instance().Reset(); }
uint64_t AfsModCacheGeneration() { return ModCache::Instance().Generation(); }

std::optional<std::filesystem::path> AfsFindModReplacement(std::string_view region, std::string_view archive_name,
                                                           uint32_t index) {
  return ModCache::Instance().Find(region, archive_name, index);
}

}  // namespace rex::filesystem
