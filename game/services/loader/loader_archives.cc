/*
 * Opens archives into numbered slots by way of the loader's request queue. LoaderOpenArchive notes
 * the path in the slot and queues a request; when it reaches the head, LoaderAdvance calls
 * LoaderArchiveStartOpen, and LoaderService polls it and ends in LoaderArchiveFinishOpen or
 * LoaderArchiveFailOpen. A slot keeps two names: `path` as the caller gave it and `open_name` as
 * built for the archive being opened or already open. LoaderArchiveState compares the two and
 * reads the flags.
 */
#include "game/services/loader/loader_archives.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

#include "game/services/loader/loader.h"
#include "game/services/loader/loader_log.h"
#include "game/services/loader/loader_paths.h"
#include "media/file_handle/archive.h"
#include "rex/cpu/registration.h"
#include "rex/filesystem/virtual_file_system.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "rex/ui/game_data_failure.h"
#include "sdk/sys/files.h"

namespace {

constexpr size_t kArchivePrefixChars = 4;

std::string FieldText(const char* field) { return std::string(field, strnlen(field, kLoaderPathChars)); }

// One 32-bit byte count per slot: the count for slot 3 is at offset 12.
uint32_t DirectoryBytes(int32_t slot) {
  return rex::Load<uint32_t>(gLoader->archive_directory_bytes + 4u * static_cast<uint32_t>(slot));
}

// A slot below the loader's count: LoaderOpenArchive queues an archive request only for such a slot.
ArchiveEntry& ArchiveSlotAt(int32_t slot) {
  return *rex::GuestPtr<ArchiveEntry>(gLoader->archives + static_cast<uint32_t>(slot) * sizeof(ArchiveEntry));
}

// The slot forgets the archive it was opening, so that its state is -2 and it can open another.
void ForgetOpening(ArchiveEntry& entry) {
  // entry.path is left alone; only the name that LoaderArchiveState compares with is wiped.
  std::memset(entry.open_name, 0, kLoaderPathField);
  entry.flags = entry.flags & ~(kArchiveOpen | kArchiveOpening);
}

// The archive's host file, or its guest path where it has none.
std::string ArchiveFileName(const std::optional<std::filesystem::path>& host, const std::string& guest_path) {
  return host ? host->string() : guest_path;
}

// Why the archive cannot be used: what is at its host path when that is no file, else the reader's fault.
std::string UnusableReason(const std::optional<std::filesystem::path>& host) {
  std::error_code error;
  if (host && std::filesystem::is_directory(*host, error)) return "it is a folder, not a file";
  // When the check itself fails, existence is unknown, so the reader's own fault is given instead.
  if (host && !std::filesystem::exists(*host, error) && !error) return "there is no such file";
  return MediaFsArchiveOpenFault();
}

}  // namespace

// This is the range check that ArchiveSlotAt leaves out. Slot numbers taken from a file id can be
// negative or too high, so those callers must test for null.
ArchiveEntry* LoaderArchiveSlot(int32_t slot) {
  if (slot < 0 || slot >= gLoader->archive_count) return nullptr;
  return &ArchiveSlotAt(slot);
}

std::optional<std::string> LoaderArchivePathText(std::string_view path) {
  // The first four characters are replaced by the data root and the rest is put in lower case:
  // "abcdMAPS/A.BIN" becomes the root followed by "maps/a.bin". Only A to Z change, whatever the
  // locale. A result that is too long is refused, not cut.
  if (path.size() < kArchivePrefixChars) return std::nullopt;
  std::string lower(path.substr(kArchivePrefixChars));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  std::string built = LoaderDataRoot() + lower;
  if (built.size() > static_cast<size_t>(kLoaderPathChars)) return std::nullopt;
  return built;
}

uint32_t LoaderArchivePath(uint32_t output, uint32_t path) {
  const std::optional<std::string> built = LoaderArchivePathText(rex::ReadGuestString(path));
  if (!built)
    qvr1::loader::Log().error("LoaderArchivePath: \"{}\" is no archive path that fits", rex::ReadGuestString(path));
  // The output is written on failure too, as an empty string, so the caller never reads old
  // contents.
  rex::WriteGuestString(output, built.value_or(""), kLoaderPathField);
  return output;
}

uint32_t LoaderOpenArchive(int32_t slot, uint32_t path, int32_t auto_close) {
  ArchiveEntry* entry = LoaderArchiveSlot(slot);
  const std::string text = rex::ReadGuestString(path);
  const std::optional<std::string> built = LoaderArchivePathText(text);
  // The text's own length is tested as well as the built path's, because the text is copied
  // unchanged into entry->path below. All checks come before a record is taken.
  if (entry == nullptr || !built || text.size() > static_cast<size_t>(kLoaderPathChars)) {
    qvr1::loader::Log().error("LoaderOpenArchive: slot {} or path \"{}\" refused", slot, text);
    return kLoaderNoRecord;
  }
  const uint32_t address = LoaderTakeRequest();
  if (address == 0) return kLoaderNoRecord;
  LoadRequest& request = LoadRequestAt(address);
  request.type = kLoadArchiveOpen;
  request.allocate = 0;
  rex::WriteGuestString(address + offsetof(LoadRequest, path), *built, kLoaderPathField);
  // Set when queued, not when opened, so that LoaderRequest can already copy the path for files
  // waiting behind this request. The field is wiped first so that a shorter name leaves no tail of
  // an older one.
  std::memset(entry->path, 0, kLoaderPathField);
  std::memcpy(entry->path, text.data(), text.size());
  request.file_id = slot;
  // An open request counts no bytes, so this field carries auto_close to LoaderArchiveStartOpen
  // and LoaderArchiveFinishOpen. In the same way file_id holds the slot number.
  request.bytes_done = auto_close;
  request.handle = 0;
  request.sectors = 0;
  request.data = 0;
  LoaderQueue(address, gLoader->priority_insert != 0);
  return address;
}

uint32_t LoaderOpenArchiveSlot0(uint32_t path, int32_t auto_close) { return LoaderOpenArchive(0, path, auto_close); }

// Returns 0 for open, -1 for opening and -2 for anything else. A newly queued archive still gives
// -2, because open_name is set only when its turn comes. Path 0 asks about the slot's own path.
int32_t LoaderArchiveState(int32_t slot, uint32_t path) {
  const ArchiveEntry* entry = LoaderArchiveSlot(slot);
  if (entry == nullptr) return -2;
  const std::optional<std::string> built =
      LoaderArchivePathText(path == 0 ? FieldText(entry->path) : rex::ReadGuestString(path));
  if (!built || *built != FieldText(entry->open_name)) return -2;
  if (entry->flags & kArchiveOpening) return -1;
  return 0;
}

bool LoaderArchiveStartOpen(uint32_t address) {
  LoadRequest& request = LoadRequestAt(address);
  ArchiveEntry& entry = ArchiveSlotAt(request.file_id);
  // The slot already has this archive open, so the request is done without reading the directory
  // again.
  if ((entry.flags & kArchiveOpen) && std::strncmp(entry.open_name, request.path, kLoaderPathChars) == 0) {
    request.state = kLoadDone;
    LoaderUnlink(address);
    // With auto_close the record goes back to the pool here, so it must not be touched afterwards.
    // The result true sends LoaderAdvance on to the next request.
    if (request.bytes_done != 0) LoaderClose(address, 0);
    return true;
  }
  std::memcpy(entry.open_name, request.path, kLoaderPathField);
  // The open flag goes as well, since the slot's directory is handed to the new archive.
  entry.flags = (entry.flags & ~(kArchiveOpen | kArchiveOpening)) | kArchiveOpening;
  if (MediaFsArchiveOpen(request.file_id, address + offsetof(LoadRequest, path), 0, entry.directory,
                         DirectoryBytes(request.file_id)) != 0) {
    qvr1::loader::Log().error("the archive \"{}\" does not open: {}", FieldText(request.path),
                              MediaFsArchiveOpenFault());
    ForgetOpening(entry);
    request.state = kLoadFailed;
    // The request keeps its record and path, which the report on the next line reads.
    LoaderUnlink(address);
    LoaderArchiveReportUnusable(address);
    return true;
  }
  // From here LoaderService polls MediaFsArchiveStatus until the open succeeds or fails.
  request.state = kLoadIssued;
  return false;
}

void LoaderArchiveFinishOpen(uint32_t address) {
  LoadRequest& request = LoadRequestAt(address);
  ArchiveEntry& entry = ArchiveSlotAt(request.file_id);
  entry.flags = (entry.flags & ~kArchiveOpening) | kArchiveOpen;
  // LoaderClose does not unlink a request in kLoadDone, so this has to happen first.
  LoaderUnlink(address);
  if (request.bytes_done != 0) LoaderClose(address, 0);
}

std::string LoaderArchiveFailOpen(uint32_t address) {
  LoadRequest& request = LoadRequestAt(address);
  ForgetOpening(ArchiveSlotAt(request.file_id));
  // The directory has two bytes per entry: 2048 bytes hold 1024, less the fixed ones. The request
  // is not unlinked here; Fail does that.
  const int32_t room = static_cast<int32_t>(DirectoryBytes(request.file_id) / 2) - kArchiveDirectoryFixedEntries;
  return fmt::format("the archive does not open in slot {}: {} (the slot's directory holds at most {} entries)",
                     request.file_id.Get(), MediaFsArchiveOpenFault(), room);
}

void LoaderArchiveReportUnusable(uint32_t address) {
  const std::string path = FieldText(LoadRequestAt(address).path);
  const rex::filesystem::VirtualFileSystem* file_system = sdk::sys::AttachedFileSystem();
  // With no file system attached there is no host path, and the message falls back to the guest
  // path. Call this before the request is closed, since closing blanks its path.
  const std::optional<std::filesystem::path> host = file_system ? file_system->HostPath(path) : std::nullopt;
  rex::ui::ReportGameDataFailure(
      fmt::format("Failed to load archive ({}): {}", ArchiveFileName(host, path), UnusableReason(host)));
}

REX_FUNC(LoaderOpenArchive);
REX_FUNC(LoaderOpenArchiveSlot0);
REX_FUNC(LoaderArchiveState);
REX_FUNC(LoaderArchivePath);
