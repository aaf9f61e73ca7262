// Opening, reading, writing, sizing, committing and closing platform device handles.
#include <algorithm>
#include <cstring>
#include <string>

#include "media/base/guest_record.h"
#include "media/base/media_error.h"
#include "media/paths/dir_scan.h"
#include "media/platform_fs/platform_device.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "sdk/crt/text.h"
#include "sdk/sys/threads.h"

// The table of file records behind the handle calls and the two server passes. A handle is the
// guest address of one entry, so an entry must stay in place while it is open.
REX_GLOBAL(MediaPlatformFiles, gMediaPlatformFiles);

namespace media {

// Turns a handle back into its record, or reports the named operation and returns null for 0 or
// for an entry that is not open. It takes no lock itself, so callers hold PlatformDeviceLock
// around it.
MediaPlatformFile* PlatformFile(uint32_t handle, const char* operation) {
  if (handle == 0) {
    NotifyErrorf("platform device: {} with a null handle", operation);
    return nullptr;
  }
  auto* record = rex::GuestPtr<MediaPlatformFile>(handle);
  if (record->in_use == 0) {
    NotifyErrorf("platform device: {} with a handle that is not open", operation);
    return nullptr;
  }
  return record;
}

// The order matters: end and wait out the worker's request, close the event, close the system file
// if no other record uses it, and only then free the entry. The request structures lie inside the
// record, so clearing it earlier would pull them from under the worker.
void PlatformCloseCore(uint32_t handle) {
  MediaPlatformFile* record = PlatformFile(handle, "close");
  if (record == nullptr) return;
  // Set before the wait so that Transfer stops at its next chunk instead of moving everything that
  // is left.
  record->transfer_request.cancel = 1;
  if (record->request_number > 0) {
    // Waiting with the device lock held is possible because the request bodies take none of the
    // device's locks.
    MediaThreadWaitRequest(record->worker, record->request_number);
    record->state = kMediaPlatformNone;
    record->request_number = 0;
  }
  // An open that finished on the worker but was not collected yet has left its system file only in
  // open_request; without this copy it would stay open for good.
  if (record->open_request.file != 0) record->file = static_cast<uint32_t>(record->open_request.file);
  if (const uint32_t event = record->transfer_request.overlapped.event; event != 0) {
    sdk::sys::SysCloseHandle(event);
    record->transfer_request.overlapped.event = 0;
  }
  const uint32_t file = record->file;
  // ShareOpenFile lets several read handles carry one system file, which closes with the last of
  // them. With two such handles, the first close finds the other record and leaves the file alone;
  // the second finds none and closes it.
  bool shared = false;
  for (const MediaPlatformFile& other : gMediaPlatformFiles->files) {
    if (&other != record && other.in_use != 0 && other.file == file) shared = true;
  }
  if (!shared && file != 0) sdk::sys::SysCloseHandle(file);
  ClearRecord(*record);
}

}  // namespace media

namespace {

// The entry comes back cleared but not marked in use, so an open that gives up early leaves it
// free. Until in_use is set a second call would hand out the same entry, which is why opening runs
// under the device lock.
MediaPlatformFile* TakeFreeRecord() {
  for (MediaPlatformFile& record : gMediaPlatformFiles->files) {
    if (record.in_use == 0) {
      media::ClearRecord(record);
      return &record;
    }
  }
  media::NotifyError("platform device: all 80 handles are in use");
  return nullptr;
}

uint32_t PathAddress(MediaPlatformFile* record) { return rex::GuestAddressOf(record->path); }

// Composes the record's full path; false (reported by the path layer) when the name is refused.
bool ComposePath(MediaPlatformFile* record, uint32_t name) {
  MediaFsFullPath(name, PathAddress(record));
  return record->path[0] != 0;
}

// Each record has its own event for overlapped transfers, even when it borrows another record's
// system file.
bool CreateEvent(MediaPlatformFile* record) {
  record->transfer_request.overlapped.event = sdk::sys::SysCreateEvent(0, 1, 0, 0);
  if (record->transfer_request.overlapped.event != 0) return true;
  media::NotifyErrorf("platform device: event creation failed for \"{}\"", record->path);
  return false;
}

void TakeOpenResult(MediaPlatformFile* record, const MediaPlatformOpenRequest& request) {
  record->file = static_cast<uint32_t>(request.file);
  record->size = static_cast<uint64_t>(request.size);
  record->sectors = static_cast<uint32_t>(request.sectors);
}

// Another open read handle of the same file lends its system file.
bool ShareOpenFile(MediaPlatformFile* record) {
  // Two handles can stand at different sectors of one system file because each transfer request
  // carries its own offset. Records still without a file and write handles are passed over, and
  // names are compared without regard to case.
  for (const MediaPlatformFile& other : gMediaPlatformFiles->files) {
    if (&other == record || other.in_use == 0 || other.file == 0 || other.write_handle != 0) continue;
    if (sdk::crt::_stricmp(PathAddress(record), rex::GuestAddressOf(other.path)) == 0) {
      record->file = static_cast<uint32_t>(other.file);
      record->size = static_cast<uint64_t>(other.size);
      record->sectors = static_cast<uint32_t>(other.sectors);
      return true;
    }
  }
  return false;
}

uint32_t OpenRead(uint32_t name) {
  MediaPlatformFile* record = TakeFreeRecord();
  if (record == nullptr || !ComposePath(record, name)) return 0;
  // Path kind 0, the title files that OpenWrite refuses, is read through worker1. Other reads go
  // to worker2, as do writes and renames.
  record->worker = MediaFsPathKind(PathAddress(record)) == 0 ? gMediaPlatformDev->worker1 : gMediaPlatformDev->worker2;
  if (!CreateEvent(record)) return 0;
  record->open_request.path = PathAddress(record);
  if (!ShareOpenFile(record)) {
    rex::GuestStackAllocation found(4);
    MediaDirScanContains(PathAddress(record), found.address());
    // A path that the directory scan reports is opened right here on the calling thread, so its
    // size is known on return. Otherwise the record keeps file 0 and the open is left to the
    // worker.
    if (rex::Load<uint32_t>(found.address()) != 0) {
      MediaPlatformReqOpen(rex::GuestAddressOf(&record->open_request));
      if (record->open_request.status != 0) {
        media::PlatformDeviceReport(fmt::format("platform device: open of \"{}\" failed with error {}", record->path,
                                                static_cast<uint32_t>(record->open_request.error)));
        // This entry never became an open handle, so PlatformCloseCore will not see it and the
        // event has to be closed here, before the record is cleared.
        sdk::sys::SysCloseHandle(record->transfer_request.overlapped.event);
        media::ClearRecord(*record);
        return 0;
      }
      TakeOpenResult(record, record->open_request);
    }
  }
  record->status = kMediaFsIdle;
  record->in_use = 1;
  // File 0 means the file was neither shared nor opened directly. MediaPlatformDevPost then hands
  // the open to the worker, and reads return 0 until MediaPlatformDevExecServer has collected it.
  if (record->file == 0) record->state = kMediaPlatformOpenPending;
  return rex::GuestAddressOf(record);
}

// Returns a handle before the file is created: the post pass starts the creation, and a failure
// shows up later as kMediaFsError in the handle's status. Writes return 0 until the file is there.
uint32_t OpenWrite(uint32_t name) {
  MediaPlatformFile* record = TakeFreeRecord();
  if (record == nullptr || !ComposePath(record, name)) return 0;
  if (MediaFsPathKind(PathAddress(record)) == 0) {
    media::NotifyErrorf("platform device: title file \"{}\" cannot be written", record->path);
    media::ClearRecord(*record);
    return 0;
  }
  record->worker = gMediaPlatformDev->worker2;
  if (!CreateEvent(record)) return 0;
  record->open_request.path = PathAddress(record);
  record->status = kMediaFsIdle;
  record->write_handle = 1;
  record->in_use = 1;
  record->state = kMediaPlatformCreatePending;
  return rex::GuestAddressOf(record);
}

// Takes the start offset from the current position, so callers must advance position only
// afterwards.
void FillTransfer(MediaPlatformFile* record, uint32_t buffer, int32_t sectors) {
  MediaPlatformTransferRequest& request = record->transfer_request;
  // Widened before multiplying so that offsets beyond 32 bits survive: sector 2,097,152 gives
  // 4,294,967,296, stored as low word 0 and high word 1.
  const uint64_t offset = uint64_t{record->position} * kMediaSectorSize;
  request.file = static_cast<uint32_t>(record->file);
  request.offset = offset;
  request.overlapped.offset_low = static_cast<uint32_t>(offset);
  request.overlapped.offset_high = static_cast<uint32_t>(offset >> 32);
  request.buffer = buffer;
  request.bytes = sectors * static_cast<int32_t>(kMediaSectorSize);
  request.status = 0;
  request.error = 0;
  request.cancel = 0;
}

// Returns the number of sectors queued, not moved; completion is seen through the status. A read
// is posted to its worker at once, whereas the other operations wait for the post pass. Only one
// operation can be under way on a handle, so a busy one returns 0.
int32_t ReadCore(uint32_t handle, int32_t count, uint32_t destination) {
  MediaPlatformFile* record = media::PlatformFile(handle, "read");
  if (record == nullptr) return 0;
  if (destination == 0 || count < 0) {
    media::NotifyError("platform device: read with a null destination or a negative count");
    return 0;
  }
  if (record->file == 0) return 0;
  if (record->write_handle != 0) {
    media::NotifyErrorf("platform device: read on write handle \"{}\"", record->path);
    return 0;
  }
  if (record->state != kMediaPlatformNone) return 0;
  // Cuts the read at the end of the file: with 10 sectors, position 8 and count 5, n is 2 and
  // position becomes 10. The next read gets n = 0 and completes at once.
  const int32_t n = std::min<int32_t>(count, static_cast<int32_t>(record->sectors - record->position));
  if (n <= 0) {
    record->transfer_sectors = 0;
    record->transferred = 0;
    record->status = kMediaFsComplete;
    return 0;
  }
  FillTransfer(record, destination, n);
  record->request_number = MediaThreadRequest(record->worker, rex::GuestAddressOfFunction<&MediaPlatformReqRead>(),
                                              rex::GuestAddressOf(&record->transfer_request));
  // -1 means the worker took no request. State, status and position are still untouched, so the
  // caller can simply ask again.
  if (record->request_number == -1) return 0;
  record->transfer_sectors = n;
  record->position = record->position + n;
  record->transferred = 0;
  record->status = kMediaFsRunning;
  record->state = kMediaPlatformReading;
  return n;
}

// Only prepares the request and marks the record; MediaPlatformDevPost starts the write. The
// source address is kept, not its contents, so the buffer must stay valid until the write has
// finished.
int32_t WriteCore(uint32_t handle, int32_t count, uint32_t source) {
  MediaPlatformFile* record = media::PlatformFile(handle, "write");
  if (record == nullptr) return 0;
  if (source == 0 || count < 0) {
    media::NotifyError("platform device: write with a null source or a negative count");
    return 0;
  }
  if (record->file == 0) return 0;
  if (record->write_handle == 0) {
    media::NotifyErrorf("platform device: write on read handle \"{}\"", record->path);
    return 0;
  }
  if (record->state != kMediaPlatformNone) return 0;
  record->transferred = 0;
  if (count == 0) {
    record->transfer_sectors = 0;
    record->status = kMediaFsComplete;
    return 0;
  }
  FillTransfer(record, source, count);
  record->transfer_sectors = count;
  record->status = kMediaFsRunning;
  record->position = record->position + count;
  record->state = kMediaPlatformWriting;
  // The recorded length grows when the write is queued. With 4 sectors, position 3 and count 3,
  // position and sectors both become 6 and size becomes 12288.
  if (record->position > record->sectors) {
    record->sectors = static_cast<uint32_t>(record->position);
    record->size = uint64_t{record->position} * kMediaSectorSize;
  }
  return count;
}

}  // namespace

uint32_t MediaPlatformDevOpen(uint32_t name, uint32_t /*unused*/, uint32_t access) {
  media::PlatformDeviceLock hold;
  if (name == 0) {
    media::NotifyError("platform device: open with a null name");
    return 0;
  }
  if (access == 0) return OpenRead(name);
  if (access == 1) return OpenWrite(name);
  media::NotifyErrorf("platform device: open with access mode {}", access);
  return 0;
}

void MediaPlatformDevClose(uint32_t handle) {
  media::PlatformDeviceLock hold;
  media::PlatformCloseCore(handle);
}

int32_t MediaPlatformDevRead(uint32_t handle, int32_t count, uint32_t destination) {
  media::PlatformDeviceLock hold;
  return ReadCore(handle, count, destination);
}

int32_t MediaPlatformDevWrite(uint32_t handle, int32_t count, uint32_t source) {
  media::PlatformDeviceLock hold;
  return WriteCore(handle, count, source);
}

// Offsets and the result are in sectors. A transfer already queued is not affected, since it holds
// its own byte offset.
int32_t MediaPlatformDevSeek(uint32_t handle, int32_t offset, int32_t whence) {
  media::PlatformDeviceLock hold;
  MediaPlatformFile* record = media::PlatformFile(handle, "seek");
  if (record == nullptr) return 0;
  const int64_t sectors = record->sectors;
  int64_t target = 0;
  if (whence == 0) target = offset;
  if (whence == 1) target = int64_t{record->position} + offset;
  if (whence == 2) target = sectors + offset;
  // The sum is made in 64 bits so a negative target is clamped instead of wrapping: position 5
  // with offset -8 gives -3 and ends at 0. A whence other than 0, 1 or 2 leaves the target at 0.
  record->position = static_cast<uint32_t>(std::clamp<int64_t>(target, 0, sectors));
  return static_cast<int32_t>(record->position);
}

int32_t MediaPlatformDevTell(uint32_t handle) {
  media::PlatformDeviceLock hold;
  MediaPlatformFile* record = media::PlatformFile(handle, "tell");
  return record == nullptr ? 0 : static_cast<int32_t>(record->position);
}

int32_t MediaPlatformDevGetStatus(uint32_t handle) {
  media::PlatformDeviceLock hold;
  MediaPlatformFile* record = media::PlatformFile(handle, "status");
  return record == nullptr ? 0 : static_cast<int32_t>(record->status);
}

// A result of 0 does not prove that a change was queued: a read handle, a busy record and an
// unchanged size return it too. The new size and sector count reach the record when the request is
// collected.
int32_t MediaPlatformDevSetSize(uint32_t handle, int64_t size) {
  media::PlatformDeviceLock hold;
  MediaPlatformFile* record = media::PlatformFile(handle, "size change");
  if (record == nullptr) return -1;
  if (size < 0) {
    media::NotifyError("platform device: size change to a negative size");
    return -1;
  }
  if (record->file == 0) return -1;
  if (record->write_handle == 0) {
    media::NotifyErrorf("platform device: size change on read handle \"{}\"", record->path);
    return 0;
  }
  if (record->state != kMediaPlatformNone || static_cast<uint64_t>(size) == record->size) return 0;
  record->size_request.file = static_cast<uint32_t>(record->file);
  record->size_request.size = size;
  record->size_request.status = 0;
  record->state = kMediaPlatformSizeChange;
  return 0;
}

int32_t MediaPlatformDevCommit(uint32_t handle, uint32_t time) {
  media::PlatformDeviceLock hold;
  MediaPlatformFile* record = media::PlatformFile(handle, "commit");
  if (record == nullptr || record->file == 0) return -1;
  if (record->state != kMediaPlatformNone) return 0;
  record->commit_request.file = static_cast<uint32_t>(record->file);
  // Only the address of the time is stored, and the worker reads it later, so the value must
  // outlive this call.
  record->commit_request.time = time;
  record->commit_request.done = 0;
  record->commit_request.error = 0;
  record->state = kMediaPlatformCommitting;
  return 0;
}

// There is a single slot for renames, and a second one is refused with -1 until the first is
// collected. The caller's request is used in place, so it and its names must stay valid until done
// becomes 1.
int32_t MediaPlatformDevRename(uint32_t address) {
  media::PlatformDeviceLock hold;
  if (address == 0) {
    media::NotifyError("platform device: rename with a null request");
    return -1;
  }
  if (gMediaPlatformDev->pending_rename != 0) return -1;
  auto* request = rex::GuestPtr<MediaPlatformRenameRequest>(address);
  gMediaPlatformDev->pending_rename = address;
  request->done = 0;
  request->status = 0;
  request->error = 0;
  return 0;
}

// Lets a running transfer finish rather than cancelling it, then resets the state so that the
// collecting pass skips the record. The handle stays open and its position is not moved back.
void MediaPlatformDevStop(uint32_t handle) {
  media::PlatformDeviceLock hold;
  MediaPlatformFile* record = media::PlatformFile(handle, "stop");
  if (record == nullptr) return;
  if (record->status == kMediaFsRunning) {
    MediaThreadWaitRequest(record->worker, record->request_number);
    record->state = kMediaPlatformNone;
    record->request_number = 0;
  }
  record->status = kMediaFsIdle;
}

REX_FUNC(MediaPlatformDevOpen);
REX_FUNC(MediaPlatformDevClose);
REX_FUNC(MediaPlatformDevRead);
REX_FUNC(MediaPlatformDevWrite);
REX_FUNC(MediaPlatformDevSeek);
REX_FUNC(MediaPlatformDevTell);
REX_FUNC(MediaPlatformDevGetStatus);
REX_FUNC(MediaPlatformDevSetSize);
REX_FUNC(MediaPlatformDevCommit);
REX_FUNC(MediaPlatformDevRename);
REX_FUNC(MediaPlatformDevStop);
