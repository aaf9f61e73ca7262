// The two server passes of the platform device: collecting finished worker
// requests and posting waiting ones.
#include "media/base/media_error.h"
#include "media/platform_fs/platform_device.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

// One bit for each state (1 << state) that an open record is in: a pass
// walks the records only for the states some record is in.
uint32_t StateBit(uint32_t state) { return state < 32 ? 1u << state : 0; }

// Looks only at records in use, so the state left in a free entry cannot cause a walk.
uint32_t StatesInUse() {
  uint32_t states = 0;
  for (const MediaPlatformFile& record : gMediaPlatformFiles->files) {
    if (record.in_use != 0) states |= StateBit(record.state);
  }
  return states;
}

bool InState(uint32_t states, MediaPlatformState state) { return (states & StateBit(state)) != 0; }

// Both passes give up only when neither worker is free; whatever was due stays in its record for
// the next call.
bool BothWorkersBusy() {
  return MediaThreadIsBusy(gMediaPlatformDev->worker1) == 1 && MediaThreadIsBusy(gMediaPlatformDev->worker2) == 1;
}

void ReportFailure(const char* operation, const MediaPlatformFile& record, uint32_t error) {
  media::PlatformDeviceReport(
      fmt::format("platform device: {} of \"{}\" failed with error {}", operation, record.path, error));
}

// The byte count comes from transfer_sectors because Transfer counts the request's own bytes down
// as it goes. Three sectors give 6144.
void CollectTransfer(MediaPlatformFile& record, const char* operation) {
  if (record.transfer_request.status == 0) {
    record.status = kMediaFsComplete;
    record.transferred = uint64_t{record.transfer_sectors} * kMediaSectorSize;
  } else {
    ReportFailure(operation, record, record.transfer_request.error);
    record.status = kMediaFsError;
    record.transferred = 0;
  }
}

// After a failure file stays 0, so reads and writes on the handle return 0. The entry remains in
// use until it is closed.
void CollectOpen(MediaPlatformFile& record, const char* operation) {
  const MediaPlatformOpenRequest& request = record.open_request;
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
  const MediaPlatformSizeRequest& request = record.size_request;
  if (request.status == 0) {
    record.size = static_cast<uint64_t>(static_cast<int64_t>(request.size));
    record.sectors = static_cast<uint32_t>(request.sectors);
    // Keeps position within the file after it shrinks. A new size of 5000 bytes makes 3 sectors,
    // so a position of 7 moves back to 3, and ReadCore's subtraction of position from sectors
    // cannot wrap.
    if (record.position > record.sectors) record.position = static_cast<uint32_t>(record.sectors);
  } else {
    ReportFailure("size change", record, request.error);
    record.status = kMediaFsError;
  }
}

void CollectCommit(MediaPlatformFile& record) {
  // The commit closes the system file whether or not it succeeded.
  record.file = 0;
  // PlatformCloseCore copies a non-zero open_request.file back into file, so leaving it here would
  // make the later close act on a system file that is already closed.
  record.open_request.file = 0;
  if (record.commit_request.done != 0) {
    ReportFailure("commit", record, record.commit_request.error);
    record.status = kMediaFsError;
  }
}

// Carries the worker's result over into the record according to the state it was queued in. The
// caller resets state and request number afterwards, since the state is still needed here to
// choose the case.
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

void CollectRename() {
  MediaPlatformDevice& device = *gMediaPlatformDev;
  // A rename_number of 0 or less means that the rename is still waiting to be posted, so there is
  // nothing to ask the worker about.
  if (device.pending_rename == 0 || device.rename_number <= 0 ||
      MediaThreadIsDone(device.worker2, device.rename_number) != 1) {
    return;
  }
  auto* request = rex::GuestPtr<MediaPlatformRenameRequest>(device.pending_rename);
  if (request->status != 0) {
    media::PlatformDeviceReport(fmt::format(
        "platform device: rename of \"{}\" to \"{}\" failed with error {}", rex::ReadGuestString(request->old_name),
        rex::ReadGuestString(request->new_name), static_cast<uint32_t>(request->error)));
  }
  // The last access to the caller's request, after the names were read for the report. Once done
  // is 1 the caller may reuse the memory, and the cleared slot takes the next rename.
  request->done = 1;
  device.pending_rename = 0;
  device.rename_number = 0;
}

// Guest addresses of the function the worker is to run and of the request it gets as its argument.
struct PostEntry {
  uint32_t body;
  uint32_t request;
};

// Reading has no case because ReadCore posts its own request. The request addresses point into the
// record, so the record must not be cleared until the worker is done with it.
PostEntry PostFor(MediaPlatformFile& record) {
  switch (record.state) {
    case kMediaPlatformOpenPending:
      return {rex::GuestAddressOfFunction<&MediaPlatformReqOpen>(), rex::GuestAddressOf(&record.open_request)};
    case kMediaPlatformWriting:
      return {rex::GuestAddressOfFunction<&MediaPlatformReqWrite>(), rex::GuestAddressOf(&record.transfer_request)};
    case kMediaPlatformCreatePending:
      return {rex::GuestAddressOfFunction<&MediaPlatformReqCreate>(), rex::GuestAddressOf(&record.open_request)};
    case kMediaPlatformSizeChange:
      return {rex::GuestAddressOfFunction<&MediaPlatformReqSetSize>(), rex::GuestAddressOf(&record.size_request)};
    case kMediaPlatformCommitting:
      return {rex::GuestAddressOfFunction<&MediaPlatformReqCommit>(), rex::GuestAddressOf(&record.commit_request)};
    default:
      return {0, 0};
  }
}

}  // namespace

// Completes what the workers have finished and starts nothing new. A handle accepts its next
// operation only after this pass has returned its record to kMediaPlatformNone.
void MediaPlatformDevExecServer() {
  media::PlatformDeviceLock hold;
  if (BothWorkersBusy()) return;
  static constexpr MediaPlatformState kCollectOrder[] = {kMediaPlatformReading,    kMediaPlatformOpenPending,
                                                         kMediaPlatformWriting,    kMediaPlatformCreatePending,
                                                         kMediaPlatformSizeChange, kMediaPlatformCommitting};
  // One snapshot is enough: the loop only moves records to kMediaPlatformNone, so an outdated bit
  // costs a needless walk but no record is missed.
  const uint32_t states = StatesInUse();
  for (const MediaPlatformState state : kCollectOrder) {
    if (!InState(states, state)) continue;
    for (MediaPlatformFile& record : gMediaPlatformFiles->files) {
      if (record.in_use == 0 || record.state != state) continue;
      // In the other states a record may still be waiting for the post pass and have no request to
      // ask about. The reading state is set only after ReadCore has posted its request.
      if (state != kMediaPlatformReading && record.request_number <= 0) continue;
      if (MediaThreadIsDone(record.worker, record.request_number) != 1) continue;
      Collect(record);
      record.state = kMediaPlatformNone;
      record.request_number = 0;
    }
  }
  CollectRename();
}

namespace {

// Expects the device lock to be held by its caller. Records are served by kind in the order of the
// table, opens first and commits last, and by table position within a kind.
void PostPass() {
  if (BothWorkersBusy()) return;
  static constexpr MediaPlatformState kPostOrder[] = {kMediaPlatformOpenPending, kMediaPlatformWriting,
                                                      kMediaPlatformCreatePending, kMediaPlatformSizeChange,
                                                      kMediaPlatformCommitting};
  const uint32_t states = StatesInUse();
  for (const MediaPlatformState state : kPostOrder) {
    if (!InState(states, state)) continue;
    for (MediaPlatformFile& record : gMediaPlatformFiles->files) {
      // A positive number marks a request that the worker already has; posting it again would run
      // it twice. A number of 0 or -1 passes, so a request that the worker did not take is tried
      // again on the next pass.
      if (record.in_use == 0 || record.state != state || record.request_number > 0) continue;
      const PostEntry post = PostFor(record);
      record.request_number = MediaThreadRequest(record.worker, post.body, post.request);
    }
  }
  MediaPlatformDevice& device = *gMediaPlatformDev;
  // The rename follows the same rule with the device's own number, and is posted after the file
  // requests of this pass.
  if (device.pending_rename != 0 && device.rename_number <= 0) {
    device.rename_number = MediaThreadRequest(device.worker2, rex::GuestAddressOfFunction<&MediaPlatformReqRename>(),
                                              device.pending_rename);
  }
}

}  // namespace

void MediaPlatformDevPost() {
  media::PlatformDeviceLock hold;
  PostPass();
}

REX_FUNC(MediaPlatformDevExecServer);
REX_FUNC(MediaPlatformDevPost);
