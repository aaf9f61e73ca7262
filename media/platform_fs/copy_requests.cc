/*
 * Moves listed file copies forward a little on each service pass, polling the platform device
 * instead of waiting for its workers. MediaFsPlatformService takes the player lock and walks the
 * list; MediaPlatformCopyStep then starts a requested copy or hands a running one to the function
 * of its stage. A stage function posts work to the device, returns, and judges the outcome on a
 * later pass, so all progress lives in the request: status says whether the copy runs, stage which
 * function comes next. Starts and finishes are counted, and the list lock lasts from the first
 * start to the last finish.
 */
#include "media/platform_fs/copy_requests.h"

#include "media/base/guest_record.h"
#include "media/base/media_error.h"
#include "media/device/fs_device.h"
#include "media/os/player_lock.h"
#include "media/platform_fs/platform_device.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_atomic.h"
#include "sdk/crt/text.h"

REX_GLOBAL(MediaPlatformCopyList, gMediaPlatformCopyList);

namespace {

MediaPlatformCopyRequest* Checked(uint32_t request, const char* operation) {
  if (request == 0) media::NotifyErrorf("platform copy: {} of a null request", operation);
  return request == 0 ? nullptr : rex::GuestPtr<MediaPlatformCopyRequest>(request);
}

// Needs both handles set. The rename stage runs after they have been zeroed and so does not ask
// this.
bool EitherFailed(const MediaPlatformCopyRequest& copy) {
  return MediaPlatformDevGetStatus(copy.source) == kMediaFsError ||
         MediaPlatformDevGetStatus(copy.destination) == kMediaFsError;
}

// The high half is widened before the shift, which would otherwise push it out of 32 bits. A 5 GiB
// file has high 1 and low 0x40000000, joined to 0x140000000.
uint64_t SizeOf(uint32_t handle) {
  return (uint64_t{MediaPlatformDevSizeHigh(handle)} << 32) | MediaPlatformDevSizeLow(handle);
}

// Transfers move whole sectors, so the destination can end up longer than the source. The size
// change is only requested here; a later pass moves on once the device reports a destination size
// equal to source_size.
void Trim(MediaPlatformCopyRequest& copy) {
  if (EitherFailed(copy)) {
    copy.status = kMediaCopyFailed;
  } else if (SizeOf(copy.destination) == copy.source_size) {
    copy.stage = kMediaCopyCommit;
  } else {
    MediaPlatformDevSetSize(copy.destination, static_cast<int64_t>(static_cast<uint64_t>(copy.source_size)));
  }
}

uint32_t CountAddress() { return gMediaPlatformCopyList.address() + offsetof(MediaPlatformCopyList, use_count); }

}  // namespace

void MediaPlatformCopyStep(uint32_t request) {
  MediaPlatformCopyRequest* copy = Checked(request, "step");
  if (copy == nullptr || copy->hold != 0) return;
  if (copy->status == kMediaCopyRequested) {
    // Opens finish on a worker thread, so a handle can exist before its system file does. Until
    // both files are open the request stays as it is and is tried again on the next pass.
    if (MediaPlatformDevIsReady(copy->source) != 1 || MediaPlatformDevIsReady(copy->destination) != 1) return;
    // The whole 64-bit size, so that files of 4 GiB and more are copied whole.
    copy->source_size = SizeOf(copy->source);
    copy->status = kMediaCopyRunning;
    copy->stage = kMediaCopyTransfer;
    copy->total_sectors = static_cast<uint32_t>(copy->source_size / kMediaSectorSize);
    // This first read fills buffer 0, the one the transfer stage writes first when read_count is
    // 0.
    copy->last_read = MediaPlatformDevRead(copy->source, kMediaCopyReadSectors, copy->buffers[0]);
  } else if (copy->status == kMediaCopyRunning) {
    MediaPlatformCopyRunStage(request);
  }
}

void MediaPlatformCopyRunStage(uint32_t request) {
  MediaPlatformCopyRequest* copy = Checked(request, "stage");
  if (copy == nullptr) return;
  switch (copy->stage) {
    case kMediaCopyTransfer:
      return MediaPlatformCopyTransfer(request);
    case kMediaCopyTrim:
      return Trim(*copy);
    case kMediaCopyCommit:
      return MediaPlatformCopyCommit(request);
    case kMediaCopyRename:
      return MediaPlatformCopyRename(request);
    default:
      return;
  }
}

// Writes the buffer filled last while the next read goes into the other one. With read_count 0 it
// writes buffer 0 and reads into buffer 1; with read_count 1 the roles swap.
void MediaPlatformCopyTransfer(uint32_t request) {
  MediaPlatformCopyRequest* copy = Checked(request, "transfer");
  if (copy == nullptr) return;
  const int32_t source_status = MediaPlatformDevGetStatus(copy->source);
  const int32_t destination_status = MediaPlatformDevGetStatus(copy->destination);
  if (source_status == kMediaFsError || destination_status == kMediaFsError) {
    copy->status = kMediaCopyFailed;
    return;
  }
  // Both handles must be at rest: the source because its buffer is about to be written out, the
  // destination because its last write still uses the buffer that the new read would fill.
  if (source_status != kMediaFsRunning && destination_status != kMediaFsRunning) {
    const uint32_t count = copy->read_count;
    MediaPlatformDevWrite(copy->destination, copy->last_read, copy->buffers[count % 2]);
    copy->last_read = MediaPlatformDevRead(copy->source, kMediaCopyReadSectors, copy->buffers[(count + 1) % 2]);
    copy->read_count = count + 1;
  }
  const uint32_t destination_position = static_cast<uint32_t>(MediaPlatformDevTell(copy->destination));
  // Widened before the multiplication, so the byte count does not wrap at 4 GiB.
  copy->written = uint64_t{destination_position} * kMediaSectorSize;
  // total_sectors is rounded down: a source of ten and a half sectors gives 10, which both
  // positions could reach with the tail still to move. The stage therefore also waits for a read
  // that yields nothing and for the last write to complete.
  if (static_cast<uint32_t>(MediaPlatformDevTell(copy->source)) >= copy->total_sectors &&
      destination_position >= copy->total_sectors && copy->last_read <= 0 &&
      MediaPlatformDevGetStatus(copy->destination) == kMediaFsComplete) {
    copy->stage = kMediaCopyTrim;
  }
}

void MediaPlatformCopyCommit(uint32_t request) {
  MediaPlatformCopyRequest* copy = Checked(request, "commit");
  if (copy == nullptr) return;
  if (EitherFailed(*copy)) {
    copy->status = kMediaCopyFailed;
    return;
  }
  // While the destination still has a system file, the pass asks for the commit and returns. A
  // later pass that finds the file gone goes on to the rename.
  if (MediaPlatformDevIsReady(copy->destination) == 1) {
    MediaPlatformDevCommit(copy->destination, 0);
    return;
  }
  MediaPlatformDevClose(copy->source);
  copy->source = 0;
  copy->destination = 0;  // stays open without a system file until it is closed elsewhere
  copy->stage = kMediaCopyRename;
}

void MediaPlatformCopyRename(uint32_t request) {
  MediaPlatformCopyRequest* copy = Checked(request, "rename");
  if (copy == nullptr) return;
  const uint32_t temp_name = rex::GuestAddressOf(copy->temp_name);
  const uint32_t final_name = rex::GuestAddressOf(copy->final_name);
  // When the names differ at most in letter case, the file already bears its final name and no
  // rename is posted.
  if (sdk::crt::_stricmp(temp_name, final_name) == 0) {
    copy->status = kMediaCopyDone;
    return;
  }
  // The record holds addresses of the name fields inside this request, so those fields must stay
  // unchanged while the rename is under way.
  if (copy->rename.old_name == 0 || copy->rename.new_name == 0) {
    media::ClearRecord(copy->rename);
    copy->rename.old_name = temp_name;
    copy->rename.new_name = final_name;
  }
  // A negative answer means the rename was not taken, and the next pass tries again. Once it is
  // taken, rename_posted keeps later passes from posting it twice; they only poll done.
  if (copy->rename_posted == 0) {
    if (MediaPlatformDevRename(rex::GuestAddressOf(&copy->rename)) < 0) return;
    copy->rename_posted = 1;
  }
  if (copy->rename.done == 0) return;
  // A refused rename leaves no file under the final name: the copy failed.
  copy->status = copy->rename.status == 0 ? kMediaCopyDone : kMediaCopyFailed;
}

// Leaves the request linked in the list, where status 0 makes MediaPlatformCopyStep pass it by.
void MediaPlatformCopyReset(uint32_t request) {
  MediaPlatformCopyRequest* copy = Checked(request, "reset");
  if (copy == nullptr) return;
  for (rex::be<uint32_t>* handle : {&copy->source, &copy->destination}) {
    if (*handle != 0) MediaPlatformDevClose(*handle);
    *handle = 0;
  }
  copy->status = 0;
  copy->stage = 0;
}

void MediaPlatformCopyListService() {
  media::ScopedMediaLock hold(gMediaPlatformCopyList->lock.lock);
  for (uint32_t request = gMediaPlatformCopyList->head; request != 0;) {
    MediaPlatformCopyStep(request);
    request = rex::GuestPtr<MediaPlatformCopyRequest>(request)->next;
  }
}

void MediaPlatformCopyListStart() {
  // The add yields the new count, so only the step from 0 to 1 creates the lock.
  if (rex::GuestAtomicAdd(CountAddress(), 1) != 1) return;
  MediaLockSlot& lock = gMediaPlatformCopyList->lock;
  lock.lock = MediaLockCreate(media::LockStorage(lock), kMediaLockBufferSize);
  if (lock.lock == 0) return media::NotifyError("platform copy: list lock creation failed");
  MediaLockEnter(lock.lock);
  MediaLockLeave(lock.lock);
}

void MediaPlatformCopyListFinish() {
  if (rex::GuestAtomicAdd(CountAddress(), -1) != 0) return;
  MediaPlatformCopyList& list = *gMediaPlatformCopyList;
  {
    media::ScopedMediaLock hold(list.lock.lock);
    while (list.head != 0) {
      const uint32_t address = list.head;
      auto* copy = rex::GuestPtr<MediaPlatformCopyRequest>(address);
      MediaPlatformCopyReset(address);
      if (copy->previous != 0) {
        rex::GuestPtr<MediaPlatformCopyRequest>(copy->previous)->next = static_cast<uint32_t>(copy->next);
      } else {
        list.head = static_cast<uint32_t>(copy->next);
      }
      if (copy->next != 0)
        rex::GuestPtr<MediaPlatformCopyRequest>(copy->next)->previous = static_cast<uint32_t>(copy->previous);
      // Cleared last, since this wipes the links that the unlinking above reads.
      media::ClearRecord(*copy);
    }
  }
  // The block above has ended by now, so the lock is no longer held when it is destroyed.
  if (list.lock.lock != 0) MediaLockDestroy(list.lock.lock);
  list.lock.lock = 0;
}

void MediaFsLayerStart() {
  if (rex::GuestAtomicAdd(gMediaFs.address() + offsetof(MediaFsDeviceState, start_count), 1) != 1) return;
  MediaPlayerLockInit();
  MediaPlatformCopyListStart();
}

void MediaFsLayerFinish() {
  if (rex::GuestAtomicAdd(gMediaFs.address() + offsetof(MediaFsDeviceState, start_count), -1) != 0) return;
  // The copy list goes first, in reverse of the start, because the player lock is the outer one of
  // the two.
  MediaPlatformCopyListFinish();
  MediaPlayerLockFinish();
}

void MediaFsPlatformService() {
  media::PlayerLockScope hold;
  MediaPlatformCopyListService();
}

REX_FUNC(MediaPlatformCopyListStart);
REX_FUNC(MediaPlatformCopyListFinish);
REX_FUNC(MediaPlatformCopyListService);
REX_FUNC(MediaPlatformCopyStep);
REX_FUNC(MediaPlatformCopyRunStage);
REX_FUNC(MediaPlatformCopyTransfer);
REX_FUNC(MediaPlatformCopyCommit);
REX_FUNC(MediaPlatformCopyRename);
REX_FUNC(MediaPlatformCopyReset);
REX_FUNC(MediaFsLayerStart);
REX_FUNC(MediaFsLayerFinish);
REX_FUNC(MediaFsPlatformService);
