#include "rex/runtime/afs_mod_view.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "rex/filesystem/guest_path.h"
#include "rex/logging/escaped_text.h"
#include "rex/logging/log.h"
#include "rex/runtime/afs_archive.h"
#include "rex/runtime/afs_mod_cache.h"

namespace rex::filesystem {
namespace {

constexpr std::string_view kArchiveSuffix = ".afs";

uint64_t AlignUp(uint64_t value) { return (value + kAfsAlignment - 1) / kAfsAlignment * kAfsAlignment; }

void PutLittleEndian32(uint8_t* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

bool ReadHostRange(const std::filesystem::path& path, uint64_t offset, uint8_t* buffer, uint32_t size) {
  std::ifstream file(path, std::ios::binary);
  file.seekg(static_cast<std::streamoff>(offset));
  file.read(reinterpret_cast<char*>(buffer), size);
  return file && static_cast<uint64_t>(file.gcount()) == size;
}

enum class Source : uint8_t { kTable, kArchive, kReplacement, kZeros };

// One stretch of the served archive: `length` bytes from `start` on, read from
// `source` at `source_offset` (the rewritten table, the archive file, or the file
// of replacement `replacement`; zeros need no offset).
struct Piece {
  uint64_t start;
  uint64_t length;
  Source source;
  uint64_t source_offset;
  uint32_t replacement;
};

// The served archive as a map of its bytes onto the pieces they come from.
struct ServedArchive {
  std::vector<uint8_t> table;  // the header and the table, its rows rewritten
  std::vector<std::filesystem::path> replacement_files;
  std::vector<Piece> pieces;  // in order, from 0 on, without gaps
  uint64_t length = 0;
};

// Appends `length` bytes from `source`, joining the previous piece when they follow it there.
void Append(ServedArchive& served, Source source, uint64_t length, uint64_t source_offset = 0,
            uint32_t replacement = 0) {
  if (length == 0) return;
  if (!served.pieces.empty()) {
    Piece& last = served.pieces.back();
    if (last.source == source && last.replacement == replacement &&
        (source == Source::kZeros || last.source_offset + last.length == source_offset)) {
      last.length += length;
      served.length += length;
      return;
    }
  }
  served.pieces.push_back({served.length, length, source, source_offset, replacement});
  served.length += length;
}

// An entry of the served archive: its bytes at `offset` of the archive, or the
// replacement's file.
struct ServedEntry {
  uint64_t offset;
  uint64_t size;
  std::optional<uint32_t> replacement;
};

// Lays the archive out as the game's table reader finds its entries: the first at
// the table's first offset, each further one at the 2 KB boundary after the one
// before it, so that a grown or shrunk entry moves every entry after it. An
// untouched entry keeps its own bytes up to that boundary where the archive has
// them; a replacement is followed by zeros. Bytes the archive holds past its
// entries follow the last entry in the same way. Nothing when the header cannot
// be read again.
std::optional<ServedArchive> LayOut(File& archive, uint64_t archive_length, const std::vector<AfsEntry>& entries,
                                    const std::vector<ServedEntry>& served_entries,
                                    std::vector<std::filesystem::path> files) {
  ServedArchive served;
  served.replacement_files = std::move(files);
  const uint64_t table_end = kAfsHeaderSize + uint64_t{kAfsTableEntrySize} * entries.size();
  served.table.resize(table_end);
  if (archive.Read(0, served.table.data(), static_cast<uint32_t>(table_end)) != table_end) return std::nullopt;
  Append(served, Source::kTable, table_end);
  // What lies between the table and the first entry stays (a first offset inside
  // the table or off a boundary moves to the next boundary).
  Append(served, Source::kArchive, std::max<uint64_t>(entries.front().offset, table_end) - table_end, table_end);
  Append(served, Source::kZeros, AlignUp(served.length) - served.length);

  uint64_t data_end = 0;
  for (size_t index = 0; index < served_entries.size(); ++index) {
    const ServedEntry& entry = served_entries[index];
    const uint64_t at = served.length;
    uint8_t* row = served.table.data() + kAfsHeaderSize + index * kAfsTableEntrySize;
    PutLittleEndian32(row, static_cast<uint32_t>(at));
    PutLittleEndian32(row + 4, static_cast<uint32_t>(entry.size));
    data_end = std::max(data_end, uint64_t{entries[index].offset} + entries[index].size);
    const uint64_t room = AlignUp(entry.size);
    const bool last = index + 1 == served_entries.size();
    if (entry.replacement) {
      Append(served, Source::kReplacement, entry.size, 0, *entry.replacement);
    } else {
      const bool padded = !last && entry.offset + room <= archive_length;
      Append(served, Source::kArchive, padded ? room : entry.size, entry.offset);
    }
    if (!last) Append(served, Source::kZeros, at + room - served.length);
  }
  // An archive that fills its last entry's boundary keeps doing so, with whatever follows.
  const uint64_t tail = AlignUp(data_end);
  if (tail <= archive_length) {
    Append(served, Source::kZeros, AlignUp(served.length) - served.length);
    Append(served, Source::kArchive, archive_length - tail, tail);
  }
  return served;
}

class AfsModView final : public File {
 public:
  AfsModView(std::unique_ptr<File> archive, std::shared_ptr<const ServedArchive> served)
      : archive_(std::move(archive)), served_(std::move(served)) {}

  std::optional<uint32_t> Read(uint64_t offset, void* buffer, uint32_t size) override {
    if (offset >= served_->length) return 0u;
    const auto total = static_cast<uint32_t>(std::min<uint64_t>(size, served_->length - offset));
    auto* out = static_cast<uint8_t*>(buffer);
    const auto& pieces = served_->pieces;
    auto piece = std::upper_bound(pieces.begin(), pieces.end(), offset,
                                  [](uint64_t position, const Piece& p) { return position < p.start; }) -
                 1;
    std::lock_guard lock(mutex_);
    for (uint32_t done = 0; done < total; ++piece) {
      const uint64_t within = offset + done - piece->start;
      const auto count = static_cast<uint32_t>(std::min<uint64_t>(total - done, piece->length - within));
      if (!ReadPiece(*piece, within, out + done, count)) return std::nullopt;
      done += count;
    }
    return total;
  }
  std::optional<uint32_t> Write(uint64_t, const void*, uint32_t) override { return std::nullopt; }
  std::optional<uint64_t> Length() override { return served_->length; }
  bool SetLength(uint64_t) override { return false; }
  bool Flush() override { return true; }
  bool SetWriteTime(uint64_t) override { return false; }
  std::optional<EntryInfo> Info() override {
    std::optional<EntryInfo> info = archive_->Info();
    if (info) info->size = served_->length;
    return info;
  }

 private:
  bool ReadPiece(const Piece& piece, uint64_t within, uint8_t* out, uint32_t count) {
    switch (piece.source) {
      case Source::kTable:
        std::memcpy(out, served_->table.data() + within, count);
        return true;
      case Source::kZeros:
        std::memset(out, 0, count);
        return true;
      case Source::kArchive:
        return archive_->Read(piece.source_offset + within, out, count) == count;
      case Source::kReplacement: {
        const std::filesystem::path& file = served_->replacement_files[piece.replacement];
        if (ReadHostRange(file, piece.source_offset + within, out, count)) return true;
        log::Core().error("mods: cannot read {}", log::Escaped(file.string()));
        return false;
      }
    }
    return false;
  }

  std::unique_ptr<File> archive_;
  const std::shared_ptr<const ServedArchive> served_;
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

// The served form of an archive with the mods in force; nothing when it is served
// as it is. A replacement the game's table reader could not take (one past the
// archive's entries, or larger than an entry can be) is logged and not used.
std::shared_ptr<const ServedArchive> ServeArchive(std::string_view guest_path, File& archive, uint64_t archive_length) {
  const auto [region, name] = FolderAndName(guest_path);
  const AfsReplacements replacements = AfsFindModReplacements(region, name);
  if (replacements.empty()) return nullptr;
  const std::optional<std::vector<AfsEntry>> entries = ReadAfsTable(archive, guest_path);
  if (!entries) return nullptr;

  std::vector<ServedEntry> served_entries;
  for (const AfsEntry& entry : *entries) served_entries.push_back({entry.offset, entry.size, std::nullopt});
  std::vector<std::filesystem::path> files;
  for (const auto& [index, file] : replacements) {
    if (index >= entries->size()) {
      log::Core().warn("mods: {} is not used: {} holds {} entries", log::Escaped(file.string()), guest_path,
                       entries->size());
      continue;
    }
    std::error_code error;
    const uint64_t size = std::filesystem::file_size(file, error);
    if (error) {
      log::Core().error("mods: {} cannot replace entry {} of {}: {}", log::Escaped(file.string()), index, guest_path,
                        error.message());
      continue;
    }
    if (size > kAfsMaxEntryBytes) {
      log::Core().warn(
          "mods: {} is not used: its {} bytes are more than the {} ({} sectors) an entry of {} can hold; entry {} "
          "keeps its own",
          log::Escaped(file.string()), size, kAfsMaxEntryBytes, kAfsMaxEntryBytes / kAfsAlignment, guest_path, index);
      continue;
    }
    served_entries[index] = {0, size, static_cast<uint32_t>(files.size())};
    files.push_back(file);
  }
  if (files.empty()) return nullptr;
  const size_t replaced = files.size();
  std::optional<ServedArchive> served = LayOut(archive, archive_length, *entries, served_entries, std::move(files));
  if (!served) {
    log::Core().error("mods: {} is served as it is: its table cannot be read again", guest_path);
    return nullptr;
  }
  if (served->length > UINT32_MAX) {
    log::Core().error("mods: {} is served as it is: with its {} replaced entries it would outgrow 4 GB", guest_path,
                      replaced);
    return nullptr;
  }
  log::Core().info("mods: {} is served with {} of its entries replaced", guest_path, replaced);
  return std::make_shared<const ServedArchive>(std::move(*served));
}

// The served forms of the archives opened since the mods folder was last read:
// every open of an archive shares one, laid out (and logged) once.
class ServedArchives {
 public:
  static ServedArchives& Instance() {
    static ServedArchives archives;
    return archives;
  }

  std::shared_ptr<const ServedArchive> Find(std::string_view guest_path, File& archive, uint64_t archive_length) {
    std::lock_guard lock(mutex_);
    const uint64_t generation = AfsModCacheGeneration();
    if (generation != generation_) {
      served_.clear();
      generation_ = generation;
    }
    const auto [it, added] = served_.try_emplace(std::string(guest_path));
    if (added || it->second.archive_length != archive_length) {
      it->second = {archive_length, ServeArchive(guest_path, archive, archive_length)};
    }
    return it->second.served;
  }

 private:
  struct Known {
    uint64_t archive_length = 0;
    std::shared_ptr<const ServedArchive> served;  // null: served as it is
  };

  std::mutex mutex_;
  uint64_t generation_ = 0;
  std::map<std::string, Known, std::less<>> served_;
};

}  // namespace

std::unique_ptr<File> ServeAfsModView(std::string_view guest_path, std::unique_ptr<File> archive) {
  const std::string_view name = FolderAndName(guest_path).second;
  if (name.size() < kArchiveSuffix.size() ||
      !EqualsNoCase(name.substr(name.size() - kArchiveSuffix.size()), kArchiveSuffix)) {
    return archive;
  }
  const std::optional<uint64_t> archive_length = archive->Length();
  if (!archive_length) return archive;
  std::shared_ptr<const ServedArchive> served = ServedArchives::Instance().Find(guest_path, *archive, *archive_length);
  if (!served) return archive;
  return std::make_unique<AfsModView>(std::move(archive), std::move(served));
}

}  // namespace rex::filesystem
