// Listing the mods folder: one record per mod folder with its manifest values,
// enabled state, file count and, without a manifest type, the type its files show.
#include <algorithm>

#include "rex/logging/escaped_text.h"
#include "rex/logging/log.h"
#include "src/mods/manifest_lines.h"
#include "src/mods/mods_folder.h"
#include "src/mods/utf8_path.h"

namespace qvr1 {
namespace {

namespace fs = std::filesystem;

bool EndsWithDisabled(std::string_view name) {
  return name.size() >= kModDisabledSuffix.size() && name.ends_with(kModDisabledSuffix);
}

// Without a set every call logs. With one, insert reports false for a path already held and the
// repeat stays silent.
void WarnFileSystemError(const fs::path& path, const std::error_code& error, WarnedFolders* warned) {
  if (warned && !warned->insert(path).second) return;
  rex::log::Core().warn("qvr1: mods folder: cannot read {}: {}", rex::log::Escaped(path.string()), error.message());
}

// Keys match exactly, case included. The pointer leads into `mod` and is valid only as long as it;
// an unknown key gives null and its line is passed over.
std::string* ManifestField(ModInfo& mod, std::string_view key) {
  if (key == "name") return &mod.name;
  if (key == "description") return &mod.description;
  if (key == "author") return &mod.author;
  if (key == "version") return &mod.version;
  if (key == "type") return &mod.type;
  if (key == "source") return &mod.source;
  if (key == "target") return &mod.target;
  return nullptr;
}

void ReadManifest(const fs::path& folder, ModInfo& mod, WarnedFolders* warned) {
  const fs::path file = folder / "manifest.txt";
  const std::optional<manifest::ManifestText> manifest = manifest::ReadManifestText(file);
  if (!manifest) return;
  // The set is touched only for a cut manifest. It is keyed by the file's path, so this warning
  // and the one for an unreadable folder do not silence each other.
  if (manifest->cut && (!warned || warned->insert(file).second)) {
    rex::log::Core().warn("qvr1: mods folder: {} is larger than {} bytes; only its first {} bytes are read",
                          rex::log::Escaped(file.string()), manifest::kManifestReadLimit, manifest->text.size());
  }
  manifest::ForEachLine(manifest->text, [&mod](std::string_view line) {
    const std::string_view trimmed = manifest::TrimLineEnd(line);
    if (trimmed.empty() || trimmed.front() == '#') return;
    const std::optional<manifest::KeyValue> pair = manifest::SplitKeyValue(trimmed);
    if (!pair) return;
    // Each match overwrites the field, so the last line of a repeated key wins. The value is a
    // view into the manifest text and is copied to outlive it.
    if (std::string* field = ManifestField(mod, pair->key)) *field = std::string(pair->value);
  });
}

// What a mod's file paths show about its content.
struct FileEvidence {
  bool audio = false;
  bool data = false;
  bool entry_2450 = false;
  bool entry_2451 = false;
  bool moveset = false;

  // Takes a path relative to the mod folder. In "data_us.afs/2450/a.bin" the ".afs" is at 7, so
  // the entry starts at 12 and runs to the next separator: "2450". A bare "data_us.afs" is 11
  // characters long; the start is held at 11, because substr throws past the end, and the entry is
  // empty.
  void Add(std::string_view path) {
    if (path.find("adx_") != std::string_view::npos &&
        (path.find(".afs") != std::string_view::npos || path.find(".adx") != std::string_view::npos)) {
      audio = true;
    }
    if (path.size() < 5) return;
    const size_t data_at = path.find("data_");
    if (data_at == std::string_view::npos) return;
    const size_t afs_at = path.find(".afs", data_at);
    if (afs_at == std::string_view::npos) return;
    data = true;
    // The entry folder: after ".afs" and the one separator that follows it.
    std::string_view entry = path.substr(std::min(path.size(), afs_at + 5));
    entry = entry.substr(0, entry.find_first_of("/\\"));
    if (entry == "2450") entry_2450 = true;
    if (entry == "2451") entry_2451 = true;
    if (entry == "2445" || entry == "2448") moveset = true;
  }

  // The order of the tests decides. Audio wins over everything else, and the pair has to be tested
  // before 2450 alone. Files under 2450 and 2445 give "swap_k1"; 2451 alone gives "data".
  std::string InferredType() const {
    if (audio) return "audio";
    if (data && entry_2450 && entry_2451) return "port_k3";
    if (data && entry_2450) return "swap_k1";
    if (data && moveset) return "moveset";
    if (data) return "data";
    return "other";
  }
};

// Counts the regular files below the folder, but for the mod's ".disabled" marker, and gathers their evidence.
void WalkFiles(const fs::path& folder, ModInfo& mod, FileEvidence& evidence, WarnedFolders* warned) {
  std::error_code error;
  fs::recursive_directory_iterator it(folder, error);
  // An error ends the walk without an exception; the files met before it keep their count and
  // evidence.
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    std::error_code status_error;
    if (!it->is_regular_file(status_error)) continue;  // links followed; linked folders are not entered
    // Only a marker directly in the mod folder is left out; a file of that name deeper down is
    // counted.
    if (it.depth() == 0 && it->path().filename() == kModDisabledMarker) continue;
    ++mod.file_count;
    // The relative path keeps the names of the mod folder and its parents out of the evidence.
    evidence.Add(PathToUtf8(it->path().lexically_relative(folder)));
  }
  if (error) WarnFileSystemError(folder, error, warned);
}

ModInfo ReadMod(const fs::path& folder, const std::string& folder_name, WarnedFolders* warned) {
  ModInfo mod;
  mod.folder = StripDisabledSuffix(folder_name);
  std::error_code error;
  // Either mark is enough to disable. The marker need not be a regular file, and a check that ends
  // in an error reads as no marker.
  mod.enabled = !EndsWithDisabled(folder_name) && !fs::exists(folder / kModDisabledMarker, error);
  ReadManifest(folder, mod, warned);
  FileEvidence evidence;
  WalkFiles(folder, mod, evidence, warned);
  if (mod.type.empty()) mod.type = evidence.InferredType();
  return mod;
}

}  // namespace

std::vector<ModInfo> ScanMods(const fs::path& root, WarnedFolders* warned) {
  std::vector<ModInfo> mods;
  std::error_code error;
  // A missing root gives an empty list without a warning.
  if (!fs::is_directory(root, error)) return mods;
  fs::directory_iterator it(root, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code status_error;
    if (!it->is_directory(status_error)) continue;
    const std::string name = PathToUtf8(it->path().filename());
    // With "Foo" and "Foo.disabled" both present only "Foo" is listed, the same choice
    // ModFolderPath makes. A folder named just ".disabled" strips to an empty name, which leads to
    // the root itself, so it is skipped too.
    if (EndsWithDisabled(name)) {
      std::error_code twin_error;
      if (fs::exists(root / PathFromUtf8(StripDisabledSuffix(name)), twin_error)) continue;  // the plain twin wins
    }
    mods.push_back(ReadMod(it->path(), name, warned));
  }
  if (error) WarnFileSystemError(root, error, warned);
  // Directory iteration has no specified order, so the sort is what keeps the list the same from
  // scan to scan.
  std::stable_sort(mods.begin(), mods.end(), [](const ModInfo& a, const ModInfo& b) {
    if (a.enabled != b.enabled) return a.enabled;
    return a.folder < b.folder;
  });
  return mods;
}

}  // namespace qvr1
