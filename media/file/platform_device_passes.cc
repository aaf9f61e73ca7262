// The two server passes of the platform device: collecting finished worker
// requests and posting waiting ones.
#include "media/base/media_error.h"
#include "media/file/platform_device.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

// Gates both passes: a pass goes ahead while at least one worker is not busy, and returns without
// touching a record when both are.
bool BothWorkersBusy() {
  return MediaThreadIsBusy(gMediaPlatformDev->worker1) == 1 && MediaThreadIsBusy(gMediaPlatformDev->worker2) == 1;
}

void ReportFailure(const char* operation, const MediaPlatformFile& record, uint32_t error) {
  media::PlatformDeviceReport(
      fmt::format("platform device: {} of \"{}\" failed with error {}", operation, record.path, error));
}

// Shared by reads and writes. The byte count is worked out from the record's own transferSectors,
// not from anything the request returns, and is 0 after a failure.
void CollectTransfer(MediaPlatformFile& record, const char* operation) {
  if (record.transferRequest.status == 0) {
    record.status = kMediaFsComplete;
    // The count is widened to 64 bits before the multiplication, so a large transfer does not
    // wrap.
    record.transferred = uint64_t{record.transferSectors} * kMediaSectorSize;
  } else {
    ReportFailure(operation, record, record.transferRequest.error);
    record.status = kMediaFsError;
    record.transferred = 0;
  }
}

// Shared by open and create, which both use openRequest. Success copies the results into the
// record and leaves its status as it was; only a failure changes the status.
void CollectOpen(MediaPlatformFile& record, const char* operation) {
  const MediaPlatformOpenRequest& request = record.openRequest;
  if (request.status == 0) {
    record.file = static_cast<uint32_t>(request.file);
    record.size = static_cast<uint64_t>(request.size);
    record.sectors = static_cast<uint32_t>(request.sectors);
  } else {
    ReportFailure(operation, record, request.error);
    record.status = kMediaFsError;
  }
}

void CollectSize(MediaPlatformFile& record) {
  const MediaPlatformSizeRequest& request = record.sizeRequest;
  if (request.status == 0) {
    record.size = static_cast<uint64_t>(static_cast<int64_t>(request.size));
    record.sectors = static_cast<uint32_t>(request.sectors);
    // A shrink can leave the position past the new end: position 10 in a file cut to 4 sectors
    // becomes 4.
    if (record.position > record.sectors) record.position = static_cast<uint32_t>(record.sectors);
  } else {
    ReportFailure("size change", record, request.error);
    record.status = kMediaFsError;
  }
}

void CollectCommit(MediaPlatformFile& record) {
  // The commit closes the system file whether or not it succeeded.
  record.file = 0;
  // Cleared along with record.file because CollectOpen copies this field there; a stale value
  // would name a file that is already closed.
  record.openRequest.file = 0;
  if (record.commitRequest.done != 0) {
    ReportFailure("commit", record, record.commitRequest.error);
    record.status = kMediaFsError;
  }
}

// Chooses the collector by state, so the caller must not reset the state until this returns. The
// operation names are used only in failure reports.
void Collect(MediaPlatformFile& record) {
  switch (record.state) {
    case kMediaPlatformReading:
      return CollectTransfer(record, "read");
    case kMediaPlatformOpenPending:
      return CollectOpen(record, "open");
    case kMediaPlatformWriting:
      return CollectTransfer(record, "write");
    case kMediaPlatformCreatePending:
      return CollectOpen(record, "create");
    case kMediaPlatformSizeChange:
      return CollectSize(record);
    case kMediaPlatformCommitting:
      return CollectCommit(record);
    default:
      return;
  }
}

// A rename belongs to no file record. The device holds one at a time, as a request address and a
// request number, and it runs on worker2.
void CollectRename() {
  MediaPlatformDevice& device = *gMediaPlatformDev;
  if (device.pendingRename == 0 || device.renameNumber <= 0 ||
      MediaThreadIsDone(device.worker2, device.renameNumber) != 1) {
    return;
  }
  auto* request = rex::GuestPtr<MediaPlatformRenameRequest>(device.pendingRename);
  if (request->status != 0) {
    media::PlatformDeviceReport(fmt::format(
        "platform device: rename of \"{}\" to \"{}\" failed with error {}", rex::ReadGuestString(request->oldName),
        rex::ReadGuestString(request->newName), static_cast<uint32_t>(request->error)));
  }
  // Set after a failure too, so done only says that the rename is over and status says how it
  // went. Clearing the two device fields then empties the slot.
  request->done = 1;
  device.pendingRename = 0;
  device.renameNumber = 0;
}

struct PostEntry {
  uint32_t body;
  uint32_t request;
};

// Pairs the worker function with the request it takes, both as guest addresses. Reading has no
// case because PostPass does not walk that state.
PostEntry PostFor(MediaPlatformFile& record) {
  switch (record.state) {
    case kMediaPlatformOpenPending:
      return {rex::GuestAddressOfFunction<&MediaPlatformReqOpen>(), rex::GuestAddressOf(&record.openRequest)};
    case kMediaPlatformWriting:
      return {rex::GuestAddressOfFunction<&MediaPlatformReqWrite>(), rex::GuestAddressOf(&record.transferRequest)};
    case kMediaPlatformCreatePending:
      return {rex::GuestAddressOfFunction<&MediaPlatformReqCreate>(), rex::GuestAddressOf(&record.openRequest)};
    case kMediaPlatformSizeChange:
      return {rex::GuestAddressOfFunction<&MediaPlatformReqSetSize>(), rex::GuestAddressOf(&record.sizeRequest)};
    case kMediaPlatformCommitting:
      return {rex::GuestAddressOfFunction<&MediaPlatformReqCommit>(), rex::GuestAddressOf(&record.commitRequest)};
    default:
      return {0, 0};
  }
}

}  // namespace

// Collects state by state, not record by record: finished reads anywhere in the table are handled
// before the first open, and the rename comes last.
void MediaPlatformDevExecServer() {
  media::PlatformDeviceLock hold;
  if (BothWorkersBusy()) return;
  static constexpr MediaPlatformState kCollectOrder[] = {kMediaPlatformReading,    kMediaPlatformOpenPending,
                                                         kMediaPlatformWriting,    kMediaPlatformCreatePending,
                                                         kMediaPlatformSizeChange, kMediaPlatformCommitting};
  for (const MediaPlatformState state : kCollectOrder) {
    for (MediaPlatformFile& record : gMediaPlatformFiles->files) {
      if (record.inUse == 0 || record.state != state) continue;
      // A number of 0 or less means PostPass has not posted the request yet, so there is nothing
      // to collect. Reads are not posted by PostPass and skip this test.
      if (state != kMediaPlatformReading && record.requestNumber <= 0) continue;
      if (MediaThreadIsDone(record.worker, record.requestNumber) != 1) continue;
      Collect(record);
      // With the state reset, the record cannot match a later state in this pass. The zeroed
      // number is what lets PostPass post the record's next request.
      record.state = kMediaPlatformNone;
      record.requestNumber = 0;
    }
  }
  CollectRename();
}

namespace {

// Posts the requests that have no number yet. The busy test is made once, at the start, and not
// between posts. The caller holds the device lock.
void PostPass() {
  if (BothWorkersBusy()) return;
  static constexpr MediaPlatformState kPostOrder[] = {kMediaPlatformOpenPending, kMediaPlatformWriting,
                                                      kMediaPlatformCreatePending, kMediaPlatformSizeChange,
                                                      kMediaPlatformCommitting};
  for (const MediaPlatformState state : kPostOrder) {
    for (MediaPlatformFile& record : gMediaPlatformFiles->files) {
      if (record.inUse == 0 || record.state != state || record.requestNumber > 0) continue;
      const PostEntry post = PostFor(record);
      // The number marks the record as posted. If the result is 0 or less, the record still looks
      // unposted and the next pass tries again.
      record.requestNumber = MediaThreadRequest(record.worker, post.body, post.request);
    }
  }
  MediaPlatformDevice& device = *gMediaPlatformDev;
  // The same rule as for records: a positive number means the rename is already with worker2 and
  // must not be posted twice.
  if (device.pendingRename != 0 && device.renameNumber <= 0) {
    device.renameNumber = MediaThreadRequest(device.worker2, rex::GuestAddressOfFunction<&MediaPlatformReqRename>(),
                                             device.pendingRename);
  }
}

}  // namespace

void MediaPlatformDevPost() {
  media::PlatformDeviceLock hold;
  PostPass();
}

REX_FUNC(MediaPlatformDevExecServer);
REX_FUNC(MediaPlatformDevPost);
