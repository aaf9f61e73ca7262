#include "rex/runtime/afs_mod_view.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "rex/filesystem/guest_path.h"
#include "rex/logging/log.h"
#include "rex/runtime/afs_archive.h"
#include "rex/runtime/afs_mod_cache.h"

namespace rex::filesystem {
namespace {

constexpr std::string_view kArchiveSuffix = ".afs";

// A replacement's bytes in the view.
struct Replacement {
  uint64_t offset;
  uint32_t size;
  std::filesystem::path host_file;
};

void PutLittleEndian32(uint8_t* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

bool ReadHostRange(const std::filesystem::path& path, uint64_t offset, uint8_t* buffer, uint32_t size) {
  std::ifstream file(path, std::ios::binary);
  file.seekg(static_cast<std::streamoff>(offset));
  file.read(reinterpret_cast<char*>(buffer), size);
  return file && static_cast<uint64_t>(file.gcount()) == size;
}

class AfsModView final : public File {
 public:
  AfsModView(std::unique_ptr<File> archive, uint64_t archive_length, std::vector<uint8_t> table,
             std::vector<Replacement> replacements)
      : archive_(std::move(archive)),
        archive_length_(archive_length),
        table_(std::move(table)),
        replacements_(std::move(replacements)),
        length_(replacements_.back().offset + replacements_.back().size) {}

  std::optional<uint32_t> Read(uint64_t offset, void* buffer, uint32_t size) override {
    if (offset >= length_) return 0u;
    const auto total = static_cast<uint32_t>(std::min<uint64_t>(size, length_ - offset));
    auto* out = static_cast<uint8_t*>(buffer);
    std::lock_guard lock(mutex_);
    for (uint32_t done = 0; done < total;) {
      const uint64_t position = offset + done;
      const std::optional<uint32_t> moved = ReadPiece(position, out + done, total - done);
      if (!moved) return std::nullopt;
      done += *moved;
    }
    return total;
  }
  std::optional<uint32_t> Write(uint64_t, const void*, uint32_t) override { return std::nullopt; }
  std::optional<uint64_t> Length() override { return length_; }
  bool SetLength(uint64_t) override { return false; }
  bool Flush() override { return true; }
  bool SetWriteTime(uint64_t) override { return false; }
  std::optional<EntryInfo> Info() override {
    std::optional<EntryInfo> info = archive_->Info();
    if (info) info->size = length_;
    return info;
  }

 private:
  // Reads from the one piece of the view that holds `position` (the rewritten table,
  // the archive, padding or a replacement); the number of bytes moved.
  std::optional<uint32_t> ReadPiece(uint64_t position, uint8_t* out, uint32_t wanted) {
    if (position < table_.size()) {
      const auto count = static_cast<uint32_t>(std::min<uint64_t>(wanted, table_.size() - position));
      std::memcpy(out, table_.data() + position, count);
      return count;
    }
    if (position < archive_length_) {
      const auto count = static_cast<uint32_t>(std::min<uint64_t>(wanted, archive_length_ - position));
      if (archive_->Read(position, out, count) != count) return std::nullopt;
      return count;
    }
    const auto piece = std::find_if(replacements_.begin(), replacements_.end(),
                                    [&](const Replacement& r) { return position < r.offset + r.size; });
    if (position < piece->offset) {
      const auto count = static_cast<uint32_t>(std::min<uint64_t>(wanted, piece->offset - position));
      std::memset(out, 0, count);
      return count;
    }
    const auto count = static_cast<uint32_t>(std::min<uint64_t>(wanted, piece->offset + piece->size - position));
    if (!ReadHostRange(piece->host_file, position - piece->offset, out, count)) {
      log::Core().error("mods: cannot read {}", piece->host_file.string());
      return std::nullopt;
    }
    return count;
  }

  std::unique_ptr<File> archive_;
  const uint64_t archive_length_;
  const std::vector<uint8_t> table_;             // header and table, with the replaced rows rewritten
  const std::vector<Replacement> replacements_;  // in offset order
  const uint64_t length_;
  std::mutex mutex_;
};

// The last two names of a guest path: the folder that holds the file, and the file.
std::pair<std::string_view, std::string_view> FolderAndName(std::string_view guest_path) {
  const size_t split = guest_path.find_last_of("\\/");
  if (split == std::string_view::npos) return {{}, guest_path};
  const std::string_view folder_path = guest_path.substr(0, split);
  const size_t folder_split = folder_path.find_last_of("\\/");
  const std::string_view folder =
      folder_split == std::string_view::npos ? folder_path : folder_path.substr(folder_split + 1);
  return {folder, guest_path.substr(split + 1)};
}

}  // namespace

std::unique_ptr<File> ServeAfsModView(std::string_view guest_path, std::unique_ptr<File> archive) {
  const auto [region, name] = FolderAndName(guest_path);
  if (name.size() < kArchiveSuffix.size() ||
      !EqualsNoCase(name.substr(name.size() - kArchiveSuffix.size()), kArchiveSuffix)) {
    return archive;
  }
  const std::optional<std::vector<AfsEntry>> entries = ReadAfsTable(*archive, guest_path);
  const std::optional<uint64_t> archive_length = archive->Length();
  if (!entries || !archive_length) return archive;

  std::vector<uint8_t> table(kAfsHeaderSize + entries->size() * size_t{kAfsTableEntrySize});
  if (archive->Read(0, table.data(), static_cast<uint32_t>(table.size())) != table.size()) return archive;
  std::vector<Replacement> replacements;
  uint64_t end = *archive_length;
  for (uint32_t index = 0; index < entries->size(); ++index) {
    const std::optional<std::filesystem::path> file = AfsFindModReplacement(region, name, index);
    if (!file) continue;
    std::error_code error;
    const uint64_t size = std::filesystem::file_size(*file, error);
    const uint64_t offset = (end + kAfsAlignment - 1) / kAfsAlignment * kAfsAlignment;
    if (error || offset + size > UINT32_MAX) {
      log::Core().error("mods: {} cannot replace entry {} of {}: {}", file->string(), index, guest_path,
                        error ? error.message() : "the archive would outgrow 4 GB");
      continue;
    }
    uint8_t* row = table.data() + kAfsHeaderSize + size_t{index} * kAfsTableEntrySize;
    PutLittleEndian32(row, static_cast<uint32_t>(offset));
    PutLittleEndian32(row + 4, static_cast<uint32_t>(size));
    replacements.push_back({offset, static_cast<uint32_t>(size), *file});
    end = offset + size;
  }
  if (replacements.empty()) return archive;
  log::Core().info("mods: {} is served with {} of its entries replaced", guest_path, replacements.size());
  return std::make_unique<AfsModView>(std::move(archive), *archive_length, std::move(table), std::move(replacements));
}

}  // namespace rex::filesystem
