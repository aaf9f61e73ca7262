/*
 * Turns guest file calls into operations on the attached virtual file system and reports their
 * outcome through return values and the thread's last error. Opens and searches become objects in
 * the shared handle table, and later calls find them again by handle and type. Reads and writes
 * meet in Transfer, which either advances the file's own position or uses the offset in an
 * overlapped record and leaves the position alone. A search copies its matches when it starts and
 * then only steps through that copy. A file system must be attached before paths can be resolved.
 */
#include "sdk/sys/files.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "rex/cpu/registration.h"
#include "rex/filesystem/guest_path.h"
#include "rex/filesystem/virtual_file_system.h"
#include "rex/kernel/kernel.h"
#include "sdk/sys/last_error.h"
#include "sdk/sys/sdk_handles.h"

namespace sdk::sys {
namespace fs = rex::filesystem;
namespace {

constexpr uint32_t kStatusSuccess = 0;
constexpr uint32_t kStatusEndOfFile = 0xC0000011;
constexpr uint32_t kStatusUnsuccessful = 0xC0000001;
constexpr uint32_t kStatusPending = 0x103;

// Borrowed, not owned: nothing here deletes it, so it must outlive the calls that use it. Null
// means that none is attached.
std::atomic<fs::VirtualFileSystem*> g_file_system{nullptr};

// The handle-table object of an open file. The mutex guards position and is also held during
// writes; overlapped is set once, before the handle is published, and can be read without it.
struct OpenFile final : SdkObject {
  std::unique_ptr<fs::File> file;
  bool overlapped = false;
  std::mutex mutex;
  uint64_t position = 0;
};

// A search in progress: next is the index of the first match not yet handed out, so the search is
// over once it equals the number of matches.
struct FindSearch final : SdkObject {
  std::vector<fs::EntryInfo> matches;
  size_t next = 0;
};

// Sets the last error and yields the failure value in one expression. The default 0 suits calls
// that return a BOOL; calls that return a handle, size or position pass kInvalidHandleValue
// instead.
uint32_t Fail(uint32_t error, uint32_t result = 0) {
  SysSetLastError(error);
  return result;
}

// Several causes share a code: opening something that is not a file reads as access denied.
// Without a default label a compiler can flag a new enumerator, and the return after the switch
// covers values outside the enumeration.
uint32_t ErrorOf(fs::FsError error) {
  switch (error) {
    case fs::FsError::kNone:
      return kErrorSuccess;
    case fs::FsError::kNotFound:
      return kErrorFileNotFound;
    case fs::FsError::kPathNotFound:
      return kErrorPathNotFound;
    case fs::FsError::kAlreadyExists:
      return kErrorFileExists;
    case fs::FsError::kAccessDenied:
    case fs::FsError::kNotAFile:
      return kErrorAccessDenied;
    case fs::FsError::kIoError:
      return kErrorIoDevice;
  }
  return kErrorIoDevice;
}

// A guest path argument, or nullopt (with the last error set) when it is null or too long.
std::optional<std::string> PathArgument(uint32_t address) {
  if (address == 0) {
    SysSetLastError(kErrorInvalidParameter);
    return std::nullopt;
  }
  // One character more than the limit is asked for, so that an overlong path shows itself by its
  // size and is refused instead of being used in truncated form.
  std::string path = rex::ReadGuestString(address, fs::kMaxGuestPathLength + 1);
  if (path.size() > fs::kMaxGuestPathLength) {
    SysSetLastError(kErrorFilenameTooLong);
    return std::nullopt;
  }
  return path;
}

fs::VirtualFileSystem* FileSystem() {
  fs::VirtualFileSystem* file_system = g_file_system.load();
  if (file_system == nullptr) SysSetLastError(kErrorPathNotFound);
  return file_system;
}

// The shared pointer keeps the file alive for the rest of the caller's work even if another thread
// closes the handle meanwhile. A handle to another kind of object, such as a search, also counts
// as invalid.
std::shared_ptr<OpenFile> FileOf(uint32_t handle) {
  auto file = SdkHandles::Instance().Lookup<OpenFile>(handle);
  if (!file) SysSetLastError(kErrorInvalidHandle);
  return file;
}

// The normal bit stands only alone: a writable file gives 0x80, a read-only file 0x01, and a
// read-only directory 0x11.
uint32_t ConsoleAttributes(const fs::EntryInfo& info) {
  if (info.directory) return kFileAttributeDirectory | (info.read_only ? kFileAttributeReadOnly : 0);
  return info.read_only ? kFileAttributeReadOnly : kFileAttributeNormal;
}

void StoreFileTime(FileTime& out, uint64_t time) {
  out.low = static_cast<uint32_t>(time);
  out.high = static_cast<uint32_t>(time >> 32);
}

void WriteFindData(uint32_t address, const fs::EntryInfo& info) {
  FindData& data = *rex::GuestPtr<FindData>(address);
  // Clears the whole record first, so the alternate name and the padding, which are not filled
  // below, do not keep old guest memory.
  data = FindData{};
  data.attributes = ConsoleAttributes(info);
  // Only a write time is taken from the entry, so all three times carry the same value.
  for (FileTime* time : {&data.creation_time, &data.last_access_time, &data.last_write_time}) {
    StoreFileTime(*time, info.write_time);
  }
  data.size_high = static_cast<uint32_t>(info.size >> 32);
  data.size_low = static_cast<uint32_t>(info.size);
  rex::WriteGuestString(rex::GuestAddressOf(data.name), info.name, kFindNameCapacity);
}

enum class Direction { kRead, kWrite };

// An empty result means the transfer failed, while 0 means it worked but moved nothing; callers
// must keep the two apart.
std::optional<uint32_t> Move(Direction direction, fs::File& file, uint64_t offset, uint32_t buffer, uint32_t size) {
  return direction == Direction::kRead ? file.Read(offset, rex::GuestPtr(buffer), size)
                                       : file.Write(offset, rex::GuestPtr(buffer), size);
}

// One read or write: synchronous on the file's position, or an overlapped
// request at the record's offset that completes before the call returns.
// Overlapped reads of one file do not wait for each other (every file of the
// file system reads at an offset without a position of its own); writes and
// position moves take the file's lock.
uint32_t Transfer(Direction direction, uint32_t handle, uint32_t buffer, uint32_t size, uint32_t count_address,
                  uint32_t overlapped) {
  const auto file = FileOf(handle);
  if (!file) return 0;
  // Zeroed before the first check that can fail, so the guest does not see a stale count. An
  // overlapped request leaves it at 0 and reports its bytes in the record.
  if (count_address != 0) rex::Store<uint32_t>(count_address, 0);
  // A file opened for overlapped use has no meaningful position to fall back on, so a request
  // without a record is refused.
  if (file->overlapped && overlapped == 0) return Fail(kErrorInvalidParameter);
  if (overlapped == 0) {
    // Held across both the transfer and the update of the position, so two synchronous calls on
    // one handle cannot use the same offset.
    std::lock_guard lock(file->mutex);
    const std::optional<uint32_t> moved = Move(direction, *file->file, file->position, buffer, size);
    if (!moved) return Fail(kErrorIoDevice);
    file->position += *moved;
    if (count_address != 0) rex::Store<uint32_t>(count_address, *moved);
    return 1;
  }
  auto* record = rex::GuestPtr<Overlapped>(overlapped);
  // Widened before the shift, which would otherwise lose the high word: high 1 and low 0x10 give
  // offset 0x100000010.
  const uint64_t offset = (uint64_t{record->offset_high} << 32) | record->offset_low;
  std::unique_lock lock(file->mutex, std::defer_lock);
  if (direction == Direction::kWrite) lock.lock();
  const std::optional<uint32_t> moved = Move(direction, *file->file, offset, buffer, size);
  // A failed read is empty and does not compare equal to 0, so it is not taken for the end of the
  // file. A read of 0 bytes asked for nothing and counts as success.
  const bool end_of_file = direction == Direction::kRead && moved == 0u && size != 0;
  record->transferred = moved.value_or(0);
  record->status = !moved ? kStatusUnsuccessful : end_of_file ? kStatusEndOfFile : kStatusSuccess;
  // Signalled last, because a thread woken by the event may read the status and the count at once.
  if (record->event != 0) rex::kernel::SetEvent(record->event);
  // Returned even when the transfer failed; the guest learns the real outcome from the record's
  // status.
  return Fail(kErrorIoPending);
}

}  // namespace

void AttachFileSystem(fs::VirtualFileSystem* file_system) { g_file_system.store(file_system); }

fs::VirtualFileSystem* AttachedFileSystem() { return g_file_system.load(); }

uint32_t SysCreateFile(uint32_t path, uint32_t access, uint32_t /*share*/, uint32_t /*security*/, uint32_t disposition,
                       uint32_t flags, uint32_t /*template_file*/) {
  const auto guest_path = PathArgument(path);
  if (!guest_path) return kInvalidHandleValue;
  // Checked before the cast to fs::Disposition below, which would let a number outside the range
  // through unnoticed.
  if (disposition < 1 || disposition > 5) return Fail(kErrorInvalidParameter, kInvalidHandleValue);
  auto* file_system = FileSystem();
  if (file_system == nullptr) return kInvalidHandleValue;
  const bool writes = (access & (kGenericWrite | 0x10000000)) != 0;
  fs::OpenResult opened = file_system->Open(*guest_path, writes ? fs::FileAccess::kReadWrite : fs::FileAccess::kRead,
                                            static_cast<fs::Disposition>(disposition));
  if (!opened.file) return Fail(ErrorOf(opened.error), kInvalidHandleValue);
  auto file = std::make_shared<OpenFile>();
  file->file = std::move(opened.file);
  file->overlapped = (flags & kFileFlagOverlapped) != 0;
  // Finding an existing file is still a success for these dispositions: the handle is valid
  // although the last error is kErrorAlreadyExists. Callers have to judge by the handle, not by
  // the error.
  const bool reopened = !opened.created && (disposition == 2 || disposition == 4);
  SysSetLastError(reopened ? kErrorAlreadyExists : kErrorSuccess);
  return SdkHandles::Instance().Add(std::move(file));
}

uint32_t SysCreateFileFlagged(uint32_t path, uint32_t access, uint32_t share, uint32_t security, uint32_t disposition,
                              uint32_t flags, uint32_t template_file) {
  constexpr uint32_t kWriteThrough = 0x80000000;
  return SysCreateFile(path, access, share, security, disposition, flags | kWriteThrough, template_file);
}

uint32_t SysReadFile(uint32_t file, uint32_t buffer, uint32_t size, uint32_t count_address, uint32_t overlapped) {
  return Transfer(Direction::kRead, file, buffer, size, count_address, overlapped);
}

uint32_t SysWriteFile(uint32_t file, uint32_t data, uint32_t size, uint32_t count_address, uint32_t overlapped) {
  return Transfer(Direction::kWrite, file, data, size, count_address, overlapped);
}

// Translates the status that Transfer left in the record into a BOOL and a last error. There is
// nothing to wait for, as Transfer finishes the request before it returns. The handle is only
// checked for validity; it is not compared with the one that made the request.
uint32_t SysGetOverlappedResult(uint32_t file, uint32_t overlapped, uint32_t count_address, uint32_t /*wait*/) {
  if (!FileOf(file)) return 0;
  if (overlapped == 0) return Fail(kErrorInvalidParameter);
  const auto* record = rex::GuestPtr<Overlapped>(overlapped);
  // Stored before the status is examined, so the count is also delivered when the request failed
  // or hit the end of the file.
  if (count_address != 0) rex::Store<uint32_t>(count_address, record->transferred);
  switch (record->status) {
    case kStatusSuccess:
      return 1;
    case kStatusPending:
      return Fail(kErrorIoIncomplete);  // a request this file never started
    case kStatusEndOfFile:
      return Fail(kErrorHandleEof);
    default:
      return Fail(kErrorIoDevice);
  }
}

uint32_t SysSetFilePointer(uint32_t handle, int32_t distance_low, uint32_t high_address, uint32_t method) {
  const auto file = FileOf(handle);
  if (!file) return kInvalidHandleValue;
  int64_t distance = distance_low;
  if (high_address != 0) {
    // The low word must go through uint32_t here, or its sign would overwrite the high word: high
    // 1 and low 0x80000000 give 0x180000000. Without a high word the low one is signed by itself,
    // so 0xFFFFFFF0 means 16 bytes back.
    distance =
        static_cast<int64_t>((uint64_t{rex::Load<uint32_t>(high_address)} << 32) | static_cast<uint32_t>(distance_low));
  }
  std::lock_guard lock(file->mutex);
  int64_t base = 0;
  if (method == 1) {
    base = static_cast<int64_t>(file->position);
  } else if (method == 2) {
    base = static_cast<int64_t>(file->file->Length().value_or(0));
  } else if (method != 0) {
    return Fail(kErrorInvalidParameter, kInvalidHandleValue);
  }
  const int64_t target = base + distance;
  // Leaves the position as it was. A target past the end of the file is accepted, since only
  // negative ones are refused.
  if (target < 0) return Fail(kErrorInvalidParameter, kInvalidHandleValue);
  file->position = static_cast<uint64_t>(target);
  if (high_address != 0) rex::Store<uint32_t>(high_address, static_cast<uint32_t>(file->position >> 32));
  // A low word of 0xFFFFFFFF can be a genuine position and looks just like the failure value; the
  // cleared last error lets the guest tell them apart. SysGetFileSize does the same.
  SysSetLastError(kErrorSuccess);
  return static_cast<uint32_t>(file->position);
}

uint32_t SysGetFileSize(uint32_t handle, uint32_t high_address) {
  const auto file = FileOf(handle);
  if (!file) return kInvalidHandleValue;
  const auto length = file->file->Length();
  if (!length) return Fail(kErrorIoDevice, kInvalidHandleValue);
  if (high_address != 0) rex::Store<uint32_t>(high_address, static_cast<uint32_t>(*length >> 32));
  SysSetLastError(kErrorSuccess);
  return static_cast<uint32_t>(*length);
}

uint32_t SysSetEndOfFile(uint32_t handle) {
  const auto file = FileOf(handle);
  if (!file) return 0;
  // Keeps the position from moving while it is used as the new length. Overlapped reads do not
  // take this lock and can run alongside.
  std::lock_guard lock(file->mutex);
  return file->file->SetLength(file->position) ? 1 : Fail(kErrorAccessDenied);
}

uint32_t SysFlushFileBuffers(uint32_t handle) {
  const auto file = FileOf(handle);
  if (!file) return 0;
  return file->file->Flush() ? 1 : Fail(kErrorIoDevice);
}

uint32_t SysSetFileTime(uint32_t handle, uint32_t /*creation*/, uint32_t /*access*/, uint32_t last_write) {
  const auto file = FileOf(handle);
  if (!file) return 0;
  // No write time given means nothing to change, which is a success.
  if (last_write == 0) return 1;
  const FileTime& written = *rex::GuestPtr<FileTime>(last_write);
  const uint64_t time = (uint64_t{written.high} << 32) | written.low;
  return file->file->SetWriteTime(time) ? 1 : Fail(kErrorAccessDenied);
}

uint32_t SysMoveFile(uint32_t from, uint32_t to) {
  const auto source = PathArgument(from);
  // The second path is looked at only when the first is usable, so the last error belongs to the
  // first bad argument.
  const auto target = source ? PathArgument(to) : std::nullopt;
  if (!target) return 0;
  auto* file_system = FileSystem();
  if (file_system == nullptr) return 0;
  const fs::FsError error = file_system->Move(*source, *target);
  return error == fs::FsError::kNone ? 1 : Fail(ErrorOf(error));
}

uint32_t SysGetFileAttributes(uint32_t path) {
  const auto guest_path = PathArgument(path);
  if (!guest_path) return kInvalidHandleValue;
  auto* file_system = FileSystem();
  if (file_system == nullptr) return kInvalidHandleValue;
  const auto info = file_system->Stat(*guest_path);
  // Stat gives no reason for an empty result, so it is reported as file not found.
  if (!info) return Fail(kErrorFileNotFound, kInvalidHandleValue);
  return ConsoleAttributes(*info);
}

uint32_t SysFindFirstFile(uint32_t pattern, uint32_t find_data) {
  const auto guest_pattern = PathArgument(pattern);
  if (!guest_pattern) return kInvalidHandleValue;
  if (find_data == 0) return Fail(kErrorInvalidParameter, kInvalidHandleValue);
  auto* file_system = FileSystem();
  if (file_system == nullptr) return kInvalidHandleValue;
  // Splits at the last separator of either kind: data\maps\*.bin searches data\maps for *.bin.
  // Wildcards therefore work only in the final part, and without a separator the whole text is the
  // name pattern.
  const size_t split = guest_pattern->find_last_of("\\/");
  const std::string folder = split == std::string::npos ? std::string() : guest_pattern->substr(0, split);
  const std::string name_pattern = split == std::string::npos ? *guest_pattern : guest_pattern->substr(split + 1);
  const auto entries = file_system->List(folder);
  if (!entries) return Fail(kErrorPathNotFound, kInvalidHandleValue);
  auto search = std::make_shared<FindSearch>();
  for (const fs::EntryInfo& entry : *entries) {
    if (fs::MatchesPattern(entry.name, name_pattern)) search->matches.push_back(entry);
  }
  // No handle is made for an empty result, so there is nothing for the guest to close.
  if (search->matches.empty()) return Fail(kErrorFileNotFound, kInvalidHandleValue);
  WriteFindData(find_data, search->matches[0]);
  // The first match has just been delivered, so SysFindNextFile continues with index 1.
  search->next = 1;
  SysSetLastError(kErrorSuccess);
  return SdkHandles::Instance().Add(std::move(search));
}

uint32_t SysFindNextFile(uint32_t find, uint32_t find_data) {
  const auto search = SdkHandles::Instance().Lookup<FindSearch>(find);
  if (!search) return Fail(kErrorInvalidHandle);
  if (find_data == 0) return Fail(kErrorInvalidParameter);
  if (search->next >= search->matches.size()) return Fail(kErrorNoMoreFiles);
  // The index moves on only here, after the argument checks, so a refused call does not skip a
  // match.
  WriteFindData(find_data, search->matches[search->next++]);
  return 1;
}

uint32_t SysFindClose(uint32_t find) {
  // The typed lookup keeps a file or enumeration handle from being closed through this call.
  if (!SdkHandles::Instance().Lookup<FindSearch>(find)) return Fail(kErrorInvalidHandle);
  SdkHandles::Instance().Close(find);
  return 1;
}

}  // namespace sdk::sys

using namespace sdk::sys;
REX_FUNC(SysCreateFile);
REX_FUNC(SysCreateFileFlagged);
REX_FUNC(SysReadFile);
REX_FUNC(SysWriteFile);
REX_FUNC(SysGetOverlappedResult);
REX_FUNC(SysSetFilePointer);
REX_FUNC(SysGetFileSize);
REX_FUNC(SysSetEndOfFile);
REX_FUNC(SysFlushFileBuffers);
REX_FUNC(SysSetFileTime);
REX_FUNC(SysMoveFile);
REX_FUNC(SysGetFileAttributes);
REX_FUNC(SysFindFirstFile);
REX_FUNC(SysFindNextFile);
REX_FUNC(SysFindClose);
