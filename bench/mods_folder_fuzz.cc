// libFuzzer target for the launcher's reading of the mods folder: the input is a
// mod's "manifest.txt", a key and a value, then a folder tree (bench/fuzz_folder_tree.h),
// the four parts apart by NUL bytes. The tree is made in a scratch folder whose
// "mods" folder is the mods root and holds the mod "mod", whose manifest, unless the
// tree made one, is the input's, and the mod "big", whose manifest is the input's
// repeated past the bound of what the readers take. The mods are listed (the manifests and the walk of
// every mod's files), the key is read, the mod is disabled and enabled again, then the
// key is set to the value; once set, reading the key gives the value as a manifest line
// keeps it. Anything else traps.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "bench/fuzz_folder_tree.h"
#include "bench/fuzz_scratch_folder.h"
#include "rex/logging/log_sinks.h"
#include "src/mods/manifest_lines.h"
#include "src/mods/mods_folder.h"

namespace {

namespace fs = std::filesystem;

fs::path gScratch;

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

// The text up to the next NUL, which is taken from the input.
std::string_view TakePart(std::string_view& input) {
  const size_t end = input.find('\0');
  const std::string_view part = input.substr(0, end);
  input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  return part;
}

// The value as reading a manifest line gives it back: line breaks become spaces, then
// leading spaces and tabs and trailing blanks go.
std::string ReadBack(std::string value) {
  for (char& c : value) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  const std::string line = "k=" + value;
  const std::optional<qvr1::manifest::KeyValue> pair = qvr1::manifest::SplitKeyValue(qvr1::manifest::TrimLineEnd(line));
  return std::string(pair->value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rex::log::SetLevel(spdlog::level::off);
  gScratch = qvr1::fuzz::FuzzScratchFolder("QVR1_FUZZ_MODS");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string_view manifest = TakePart(input);
  const std::string key(TakePart(input));
  const std::string value(TakePart(input));
  qvr1::fuzz::MakeFolderTree(gScratch, input);
  const fs::path root = gScratch / "mods";
  const fs::path file = root / "mod" / "manifest.txt";
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  if (!fs::exists(fs::symlink_status(file, error))) {
    std::ofstream(file, std::ios::binary).write(manifest.data(), static_cast<std::streamsize>(manifest.size()));
  }

  // The mod "big" holds the manifest repeated past the readers' bound: they read its
  // start, whole UTF-8 sequences only, and no value longer than the bound.
  const fs::path big = root / "big" / "manifest.txt";
  std::string big_text;
  while (!manifest.empty() && big_text.size() <= qvr1::manifest::kManifestReadLimit) big_text += manifest;
  fs::create_directories(big.parent_path(), error);
  const bool big_written = !error && !fs::exists(fs::symlink_status(big, error));
  if (big_written) {
    std::ofstream(big, std::ios::binary).write(big_text.data(), static_cast<std::streamsize>(big_text.size()));
  }
  if (const std::optional<qvr1::manifest::ManifestText> read = qvr1::manifest::ReadManifestText(big);
      big_written && read) {
    Check(read->cut == (big_text.size() > qvr1::manifest::kManifestReadLimit));
    Check(read->text.size() <= qvr1::manifest::kManifestReadLimit);
    Check(read->text.size() + (read->cut ? 3 : 0) >= std::min(big_text.size(), qvr1::manifest::kManifestReadLimit));
    Check(std::string_view(big_text).starts_with(read->text));
  }

  qvr1::WarnedFolders warned;
  const std::vector<qvr1::ModInfo> mods = qvr1::ScanMods(root, &warned);
  for (size_t i = 1; i < mods.size(); ++i) Check(mods[i - 1].enabled >= mods[i].enabled);
  for (const qvr1::ModInfo& mod : mods) {
    for (const std::string* value :
         {&mod.name, &mod.description, &mod.author, &mod.version, &mod.type, &mod.source, &mod.target}) {
      Check(value->size() <= qvr1::manifest::kManifestReadLimit);
    }
  }
  Check(qvr1::ReadModManifestValue(root, "big", key).size() <= qvr1::manifest::kManifestReadLimit);
  qvr1::ReadModManifestValue(root, "mod", key);
  qvr1::SetModEnabled(root, "mod", false);
  qvr1::SetModEnabled(root, "mod", true);
  if (!qvr1::SetModManifestValue(root, "mod", key, value)) return 0;
  // A key with leading blanks is written as given, and read as the key without them.
  if (key.starts_with(' ') || key.starts_with('\t')) return 0;
  Check(qvr1::ReadModManifestValue(root, "mod", key) == ReadBack(value));
  return 0;
}
