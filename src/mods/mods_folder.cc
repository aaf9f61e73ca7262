/*
 * Finds, switches and describes mods directly on disk, keeping no state between calls. The
 * overloads without a root ask FindModsRoot and pass on to those that take one. Switching a mod
 * and reading or writing its manifest check the name before building a path from it; for manifests
 * ModFolderPath then picks the plain or the suffixed folder. Reading a value stops at the limit of
 * ReadManifestText, while rewriting loads every line, since what is not loaded would be lost.
 */
#include "src/mods/mods_folder.h"

#include <fstream>
#include <vector>

#include "rex/filesystem/executable_folder.h"
#include "rex/filesystem/file_replacement.h"
#include "rex/logging/escaped_text.h"
#include "rex/logging/log.h"
#include "rex/runtime/afs_mod_cache.h"
#include "src/main/game_directory.h"
#include "src/mods/manifest_lines.h"
#include "src/mods/utf8_path.h"

namespace qvr1 {
namespace {

namespace fs = std::filesystem;

constexpr const char* kManifestFile = "manifest.txt";

// An error while looking counts as absent, and nothing is thrown.
bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// Something is at the path and it is no regular file (links followed).
bool IsNoRegularFile(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  return fs::exists(status) && !fs::is_regular_file(status);
}

void WarnRefusedName(const std::string& name) {
  rex::log::Core().warn("qvr1: mod name '{}' refused: not a plain folder name", rex::log::Escaped(name));
}

// Reads the manifest's lines; false when it exists but cannot be read (or is no regular file).
bool ReadLines(const fs::path& file, std::vector<std::string>* lines) {
  std::error_code error;
  // A missing file is a success with no lines, so that the first key can create the manifest. An
  // error while checking is a failure, because there may be lines to lose.
  if (!fs::exists(file, error)) return !error;
  std::ifstream in = manifest::OpenManifest(file);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) lines->push_back(line);
  // The loop normally ends with eofbit and failbit set, so only badbit tells a failed read from
  // the end of the file.
  return !in.bad();
}

// A break inside a value would start a manifest line of its own: "a\ntype=data" would set a second
// key. Each character is replaced singly, so "\r\n" leaves two spaces.
std::string WithoutLineBreaks(std::string value) {
  for (char& c : value) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return value;
}

}  // namespace

fs::path FindModsRoot() {
  // Asked anew at each call, so that a root configured later takes over from the search below.
  fs::path root = rex::filesystem::AfsModsRoot();
  if (!root.empty()) return root;
  const fs::path executable_folder = rex::filesystem::GetExecutableFolder();
  const std::optional<fs::path> assets_parent = FindFolderHoldingAssets(executable_folder);
  return rex::filesystem::ModsRootFor(assets_parent ? *assets_parent / "assets" : executable_folder);
}

std::string StripDisabledSuffix(std::string_view text) {
  if (text.size() >= kModDisabledSuffix.size() && text.ends_with(kModDisabledSuffix)) {
    text.remove_suffix(kModDisabledSuffix.size());
  }
  return std::string(text);
}

bool IsPlainModName(std::string_view name) {
  // The length is passed because the set contains a NUL, at which a view made from the bare
  // literal would end.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

fs::path ModFolderPath(const std::string& name) { return ModFolderPath(FindModsRoot(), name); }

// The name is not checked here, so callers apply IsPlainModName first. "Foo" and "Foo.disabled"
// lead to the same folder. The result may not exist yet; SetModManifestValue then creates it.
fs::path ModFolderPath(const fs::path& root, const std::string& name) {
  const std::string plain = StripDisabledSuffix(name);
  const fs::path folder = root / PathFromUtf8(plain);
  if (Exists(folder)) return folder;
  const fs::path disabled = root / PathFromUtf8(plain + std::string(kModDisabledSuffix));
  return Exists(disabled) ? disabled : folder;
}

std::vector<ModInfo> ScanMods() { return ScanMods(FindModsRoot()); }

void SetModEnabled(const std::string& name, bool enabled) { SetModEnabled(FindModsRoot(), name, enabled); }

void SetModEnabled(const fs::path& root, const std::string& name, bool enabled) {
  if (!IsPlainModName(name)) return WarnRefusedName(name);
  const fs::path folder = root / PathFromUtf8(name);
  const fs::path marker = folder / kModDisabledMarker;
  std::error_code ignored;
  if (enabled) {
    fs::remove(marker, ignored);
    const fs::path suffixed = root / PathFromUtf8(name + std::string(kModDisabledSuffix));
    // Renamed only when the plain name is free, so that an existing plain folder is not replaced.
    if (!Exists(folder) && Exists(suffixed)) fs::rename(suffixed, folder, ignored);
  } else {
    // The marker needs a folder to stand in. ScanMods looks only at whether the marker exists, not
    // at its text.
    fs::create_directories(folder, ignored);
    if (IsNoRegularFile(marker)) {
      // A FIFO would hold the open until something read it; the marker there disables the mod as it is.
      rex::log::Core().warn("qvr1: mod '{}': {} is no regular file; it is not written", rex::log::Escaped(name),
                            rex::log::Escaped(marker.string()));
      return;
    }
    std::string reason;
    if (!rex::filesystem::WriteFileReplacing(marker, "disabled\n", &reason)) {
      rex::log::Core().error("qvr1: mod '{}' not disabled: {}", rex::log::Escaped(name), rex::log::Escaped(reason));
      return;
    }
  }
  rex::log::Core().info("qvr1: mod '{}' {}", rex::log::Escaped(name), enabled ? "enabled" : "disabled");
}

std::string ReadModManifestValue(const std::string& name, const std::string& key) {
  return ReadModManifestValue(FindModsRoot(), name, key);
}

std::string ReadModManifestValue(const fs::path& root, const std::string& name, const std::string& key) {
  if (!IsPlainModName(name)) return {};
  const std::optional<manifest::ManifestText> manifest =
      manifest::ReadManifestText(ModFolderPath(root, name) / kManifestFile);
  if (!manifest) return {};
  std::optional<std::string_view> value;
  manifest::ForEachLine(manifest->text, [&](std::string_view line) {
    const std::optional<manifest::KeyValue> pair = manifest::SplitKeyValue(manifest::TrimLineEnd(line));
    // The first line with the key wins, even when its value is empty. The view points into the
    // manifest text and is copied on return, before that text is destroyed.
    if (!value && pair && pair->key == key) value = pair->value;
  });
  return std::string(value.value_or(std::string_view()));
}

bool SetModManifestValue(const std::string& name, const std::string& key, const std::string& value) {
  return SetModManifestValue(FindModsRoot(), name, key, value);
}

bool SetModManifestValue(const fs::path& root, const std::string& name, const std::string& key,
                         const std::string& value) {
  if (!IsPlainModName(name)) {
    WarnRefusedName(name);
    return false;
  }
  // Such a key could not be read back: SplitKeyValue cuts at the first '=', and a line break would
  // split the entry in two.
  if (key.empty() || key.find_first_of("=\r\n") != std::string::npos) {
    rex::log::Core().warn("qvr1: manifest key '{}' of '{}' refused", rex::log::Escaped(key), rex::log::Escaped(name));
    return false;
  }
  const fs::path folder = ModFolderPath(root, name);
  const fs::path file = folder / kManifestFile;
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  std::vector<std::string> lines;
  if (!ReadLines(file, &lines)) {
    // The other lines would be lost: the file is left as it is.
    rex::log::Core().warn("qvr1: no se pudo leer manifest de '{}'", rex::log::Escaped(name));
    return false;
  }
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    const std::string_view trimmed = manifest::TrimLineEnd(line);
    const std::optional<manifest::KeyValue> pair = manifest::SplitKeyValue(trimmed);
    // Blank lines, comments and other keys keep their order and lose only trailing blanks, a
    // carriage return included. Every line of the key goes, so after the append ScanMods, which
    // takes the last one, and ReadModManifestValue, which takes the first, find the same value.
    // Setting name to "B" in "name=A", "type=data" gives "type=data", "name=B".
    if (!pair || pair->key != key) kept.emplace_back(trimmed);
  }
  if (!value.empty()) kept.push_back(key + "=" + WithoutLineBreaks(value));
  std::string text;
  for (const std::string& line : kept) text += line + '\n';
  std::string reason;
  if (!rex::filesystem::WriteFileReplacing(file, text, &reason)) {
    rex::log::Core().error("qvr1: manifest of '{}' not written: {}", rex::log::Escaped(name),
                           rex::log::Escaped(reason));
    return false;
  }
  rex::log::Core().info("qvr1: manifest '{}' key '{}' actualizada", rex::log::Escaped(name), rex::log::Escaped(key));
  return true;
}

}  // namespace qvr1
