// The platform device's function table, its control queries, the queries by
// name, and its start, finish and settings.
#include <algorithm>
#include <cstring>
#include <optional>

#include "media/base/guest_record.h"
#include "media/base/media_error.h"
#include "media/os/player_lock.h"
#include "media/paths/dir_scan.h"
#include "media/platform_fs/platform_device.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_atomic.h"
#include "sdk/sys/files.h"
#include "sdk/sys/threads.h"

REX_GLOBAL(MediaPlatformDevice, gMediaPlatformDev);
REX_GLOBAL(MediaPlatformDeviceTable, gMediaPlatformDevTable);

namespace media {

// The text must lie in guest memory for the error call, so it goes through the device's single
// message buffer; each report overwrites the one before.
void PlatformDeviceReport(const std::string& text) {
  const uint32_t buffer = gMediaPlatformDev.address() + offsetof(MediaPlatformDevice, message);
  rex::WriteGuestString(buffer, text, kMediaPlatformMessageSize);
  MediaErrorNotify(buffer);
}

}  // namespace media

namespace {

// The 64-bit size of a named file, from a directory search; nullopt when there is no such file.
std::optional<uint64_t> SizeByName(uint32_t name) {
  rex::GuestStackAllocation path(kMediaPathSize);
  MediaFsFullPath(name, path.address());
  rex::GuestStackAllocation find_data(sizeof(sdk::sys::FindData));
  const uint32_t search = sdk::sys::SysFindFirstFile(path.address(), find_data.address());
  if (search == sdk::sys::kInvalidHandleValue) return std::nullopt;
  sdk::sys::SysCloseHandle(search);
  const auto& found = *rex::GuestPtr<sdk::sys::FindData>(find_data.address());
  return (uint64_t{found.size_high} << 32) | found.size_low;
}

// Half of a named file's size, as a signed word whose bits the caller must read as unsigned. For 5
// GiB the high half is 1 and the low half 1073741824; for 3 GiB the low half comes back as
// -1073741824. A null name or a missing file answers -1.
int32_t NameSizeHalf(uint32_t name, bool high) {
  if (name == 0) {
    media::NotifyError("platform device: size query with a null name");
    return -1;
  }
  const std::optional<uint64_t> size = SizeByName(name);
  if (!size) return -1;
  return static_cast<int32_t>(high ? *size >> 32 : *size);
}

// A locked query of an open handle; null and free handles are reported and answer 0.
template <typename Query>
uint32_t QueryHandle(uint32_t handle, const char* operation, Query query) {
  // Held until the query has read its field, so a close that takes the same lock cannot release
  // the record in between.
  media::PlatformDeviceLock hold;
  MediaPlatformFile* record = media::PlatformFile(handle, operation);
  return record == nullptr ? 0 : query(*record);
}

uint32_t TransferredHigh(uint32_t handle) {
  return QueryHandle(handle, "transferred query", [](auto& r) { return static_cast<uint32_t>(r.transferred >> 32); });
}

uint32_t TransferredLow(uint32_t handle) {
  return QueryHandle(handle, "transferred query", [](auto& r) { return static_cast<uint32_t>(r.transferred); });
}

// Only raises a flag and does not wait. A shared read looks at the flag before taking each chunk,
// so chunks already taken still finish after this returns.
int32_t Cancel(uint32_t handle) {
  media::PlatformDeviceLock hold;
  if (handle != 0) rex::GuestPtr<MediaPlatformFile>(handle)->transfer_request.cancel = 1;
  return 0;
}

// Called with the device lock held, from the first start. The thread system must be set up before
// the workers are created, and the workers must exist before priority and processor can be applied
// to them.
void StartWorkers() {
  MediaPlatformDevice& device = *gMediaPlatformDev;
  MediaFsRootInit();
  MediaSysModuleInit();
  // Wipes every handle record, so none counts as in use when the device starts.
  for (MediaPlatformFile& record : gMediaPlatformFiles->files) media::ClearRecord(record);
  MediaThreadSysInit();
  // Settings given before the start are already stored in the device and are kept; the defaults
  // apply only when neither setter has been called.
  if (!device.worker_settings_given) {
    device.worker_priority = kMediaPlatformWorkerPriority;
    device.worker_processor = kMediaPlatformWorkerProcessor;
  }
  device.worker1 = MediaThreadCreate(rex::GuestAddressOf(device.worker1_buffer), kMediaThreadBufferSize);
  // An early return leaves the missing worker's handle at 0, which the finish and both setters
  // test before using it.
  if (device.worker1 == 0) return media::NotifyError("platform device: worker 1 cannot be created");
  device.worker2 = MediaThreadCreate(rex::GuestAddressOf(device.worker2_buffer), kMediaThreadBufferSize);
  if (device.worker2 == 0) return media::NotifyError("platform device: worker 2 cannot be created");
  MediaThreadSetPriority(device.worker1, device.worker_priority);
  MediaThreadSetPriority(device.worker2, device.worker_priority);
  MediaThreadSetProcessor(device.worker1, device.worker_processor);
  MediaThreadSetProcessor(device.worker2, device.worker_processor);
}

uint32_t StartCountAddress() { return gMediaPlatformDev.address() + offsetof(MediaPlatformDevice, start_count); }

}  // namespace

// Ready means that the record has a system file. The copy requests rely on both changes of this
// answer: to 1 once an open has finished, and away from 1 once a commit has ended.
int32_t MediaPlatformDevIsReady(uint32_t handle) {
  return static_cast<int32_t>(QueryHandle(handle, "ready query", [](auto& r) { return r.file != 0 ? 1u : 0u; }));
}

uint32_t MediaPlatformDevSizeLow(uint32_t handle) {
  return QueryHandle(handle, "size query", [](auto& r) { return static_cast<uint32_t>(r.size); });
}

uint32_t MediaPlatformDevSizeHigh(uint32_t handle) {
  return QueryHandle(handle, "size query", [](auto& r) { return static_cast<uint32_t>(r.size >> 32); });
}

uint32_t MediaPlatformDevGetTransferred(uint32_t handle) { return TransferredLow(handle); }

// One entry for many queries, and the first argument changes meaning with the command: mostly a
// file handle, but the address of a name for 202 and 203, and unused by the retry query and the
// service pass. Unknown commands answer -1.
int32_t MediaPlatformDevControl(uint32_t handle, int32_t command, uint32_t /*argument1*/, uint32_t /*argument2*/) {
  switch (command) {
    case 200:
      return static_cast<int32_t>(TransferredHigh(handle));
    case 201:
      return static_cast<int32_t>(TransferredLow(handle));
    case 202:
      return NameSizeHalf(handle, true);
    case 203:
      return NameSizeHalf(handle, false);
    case 300:
    case kMediaFsSizeLow:
      return static_cast<int32_t>(MediaPlatformDevSizeLow(handle));
    case kMediaFsSizeHigh:
      return static_cast<int32_t>(MediaPlatformDevSizeHigh(handle));
    case kMediaFsCanRetry:
      return 1;
    case kMediaFsDeviceService:
      MediaPlatformDevPost();
      return 0;
    case kMediaFsCancel:
      return Cancel(handle);
    case kMediaFsIsReady:
      return MediaPlatformDevIsReady(handle);
    default:
      return -1;
  }
}

// Takes no device lock, as it reads no handle record. A null name answers 0 and a missing file -1;
// otherwise the result is the low 32 bits of the size, so a file of 4 GiB and 10 bytes gives 10.
// Commands 202 and 203 together give the whole size.
int32_t MediaPlatformDevGetFileSize(uint32_t name) {
  if (name == 0) {
    media::NotifyError("platform device: size query with a null name");
    return 0;
  }
  const std::optional<uint64_t> size = SizeByName(name);
  return size ? static_cast<int32_t>(*size) : -1;
}

int32_t MediaPlatformDevSectorSize() { return static_cast<int32_t>(kMediaSectorSize); }

int32_t MediaPlatformDevIsFile(uint32_t name) {
  media::PlatformDeviceLock hold;
  if (name == 0) {
    media::NotifyError("platform device: file test with a null name");
    return 0;
  }
  rex::GuestStackAllocation path(kMediaPathSize);
  MediaFsFullPath(name, path.address());
  const uint32_t attributes = sdk::sys::SysGetFileAttributes(path.address());
  // 0xFFFFFFFF is the system's answer when the attributes cannot be read, for instance because
  // nothing has that name. A directory exists but is not a file, so it answers 0 too.
  return attributes != 0xFFFFFFFF && (attributes & sdk::sys::kFileAttributeDirectory) == 0 ? 1 : 0;
}

void MediaPlatformDevUnsupported() { media::NotifyError("platform device: the operation is not supported"); }

uint32_t MediaPlatformDevGetInterface() {
  // Every slot first gets the reporting stub, so a call through a position without an operation
  // raises an error report instead of jumping to a null address. The fill has to come before the
  // operations are written, or it would erase them.
  std::ranges::fill(gMediaPlatformDevTable->entries, rex::GuestAddressOfFunction<&MediaPlatformDevUnsupported>());
  using rex::Operation;
  const rex::OperationSlots operations = {
      Operation<&MediaPlatformDevExecServer>(kMediaFsExecServer),
      {kMediaFsSetErrorCallback, 0},  // the device reports through the library's error reporting
      Operation<&MediaPlatformDevGetFileSize>(kMediaFsGetFileSize),
      Operation<&MediaPlatformDevOpen>(kMediaFsOpen),
      Operation<&MediaPlatformDevClose>(kMediaFsClose),
      Operation<&MediaPlatformDevSeek>(kMediaFsSeek),
      Operation<&MediaPlatformDevTell>(kMediaFsTell),
      Operation<&MediaPlatformDevRead>(kMediaFsRead),
      Operation<&MediaPlatformDevGetStatus>(kMediaFsGetStatus),
      Operation<&MediaPlatformDevControl>(kMediaFsControl),
      // Device-private entries, at positions the file layer does not call.
      Operation<&MediaPlatformDevWrite>(kMediaPlatformDevWriteEntry),
      Operation<&MediaPlatformDevStop>(kMediaPlatformDevStopEntry),
      Operation<&MediaPlatformDevSetSize>(kMediaPlatformDevSetSizeEntry),
      Operation<&MediaPlatformDevCommit>(kMediaPlatformDevCommitEntry),
      Operation<&MediaPlatformDevRename>(kMediaPlatformDevRenameEntry),
      Operation<&MediaPlatformDevGetTransferred>(kMediaPlatformDevTransferredEntry),
      Operation<&MediaPlatformDevSectorSize>(kMediaPlatformDevSectorSizeEntry),
      Operation<&MediaPlatformDevIsFile>(kMediaPlatformDevIsFileEntry),
  };
  // The 18 slots listed replace their stubs; the other seven of the 25 keep theirs. Repeated calls
  // rebuild the same table at the same address.
  rex::WriteOperationSlots(gMediaPlatformDevTable->entries, operations);
  return gMediaPlatformDevTable.address();
}

void MediaPlatformDevStart() {
  // Starts nest: with two starts, only the first does the work and only the second finish undoes
  // it.
  if (rex::GuestAtomicAdd(StartCountAddress(), 1) != 1) return;
  MediaPlatformDevice& device = *gMediaPlatformDev;
  device.lock.lock = MediaLockCreate(media::LockStorage(device.lock), kMediaLockBufferSize);
  if (device.lock.lock == 0) return media::NotifyError("platform device: lock creation failed");
  // Can be taken only now, because the lock it holds was created just above.
  media::PlatformDeviceLock hold;
  StartWorkers();
}

// Takes things down in reverse of the start: open files, workers, thread system, lock, system
// module, and the media root last.
void MediaPlatformDevFinish() {
  if (rex::GuestAtomicAdd(StartCountAddress(), -1) != 0) return;
  MediaPlatformDevice& device = *gMediaPlatformDev;
  {
    media::PlatformDeviceLock hold;
    for (MediaPlatformFile& record : gMediaPlatformFiles->files) {
      // The core close is used because this thread already holds the device lock that the public
      // close would take.
      if (record.in_use != 0) media::PlatformCloseCore(rex::GuestAddressOf(&record));
    }
    // Each handle is zeroed after its worker is destroyed, so a setter called after the finish
    // finds no worker to act on and merely stores its value.
    for (rex::be<uint32_t>* worker : {&device.worker1, &device.worker2}) {
      if (*worker != 0) MediaThreadDestroy(*worker);
      *worker = 0;
    }
    MediaThreadSysFinish();
  }
  // The inner block ends before this point so that the scoped hold lets go of the lock while it
  // still exists.
  if (device.lock.lock != 0) MediaLockDestroy(device.lock.lock);
  device.lock.lock = 0;
  MediaSysModuleFinish();
  MediaFsRootFinish();
}

// Full paths are composed from the root when a name is looked up, so the size and file queries
// made after this call use the new directory.
void MediaPlatformDevSetRoot(uint32_t path) {
  media::PlatformDeviceLock hold;
  MediaFsSetRootDir(path);
}

// Works before or after the start: the value is stored for StartWorkers and also applied at once
// to each worker that exists.
void MediaPlatformDevSetPriority(int32_t priority) {
  MediaPlatformDevice& device = *gMediaPlatformDev;
  device.worker_priority = priority;
  device.worker_settings_given = 1;
  if (device.worker1 != 0) MediaThreadSetPriority(device.worker1, priority);
  if (device.worker2 != 0) MediaThreadSetPriority(device.worker2, priority);
}

// Follows the same pattern as the priority. Both workers share one processor setting, so they
// cannot be placed separately through this call.
void MediaPlatformDevSetProcessor(int32_t processor) {
  MediaPlatformDevice& device = *gMediaPlatformDev;
  device.worker_processor = processor;
  device.worker_settings_given = 1;
  if (device.worker1 != 0) MediaThreadSetProcessor(device.worker1, processor);
  if (device.worker2 != 0) MediaThreadSetProcessor(device.worker2, processor);
}

REX_FUNC(MediaPlatformDevIsReady);
REX_FUNC(MediaPlatformDevSizeLow);
REX_FUNC(MediaPlatformDevSizeHigh);
REX_FUNC(MediaPlatformDevGetTransferred);
REX_FUNC(MediaPlatformDevControl);
REX_FUNC(MediaPlatformDevGetFileSize);
REX_FUNC(MediaPlatformDevSectorSize);
REX_FUNC(MediaPlatformDevIsFile);
REX_FUNC(MediaPlatformDevUnsupported);
REX_FUNC(MediaPlatformDevGetInterface);
REX_FUNC(MediaPlatformDevStart);
REX_FUNC(MediaPlatformDevFinish);
REX_FUNC(MediaPlatformDevSetRoot);
REX_FUNC(MediaPlatformDevSetPriority);
REX_FUNC(MediaPlatformDevSetProcessor);
