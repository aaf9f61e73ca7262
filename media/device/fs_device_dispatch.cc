// Dispatch of the file operations to the device entries, and the server hooks.
#include "media/device/fs_device.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

// Does no check of its own, so callers rule out a zero handle before they come here.
MediaFsDevHandle* Entry(uint32_t handle) { return rex::GuestPtr<MediaFsDevHandle>(handle); }

// The entry function of an open handle, or 0 after reporting a null handle or a missing entry.
uint32_t CheckedEntry(uint32_t handle, MediaFsEntry entry, const char* operation) {
  // The text passed as operation is the whole message and covers both faults. A closed slot has
  // table 0, so using its handle again ends up as a missing entry until the slot is given out
  // anew.
  if (handle == 0) {
    media::FsLayerError(operation);
    return 0;
  }
  const uint32_t function = media::DeviceEntry(Entry(handle)->table, entry);
  if (function == 0) media::FsLayerError(operation);
  return function;
}

// The caller has already found the control function to be nonzero. The device receives its own
// handle from the slot, not the slot's address, and the two trailing arguments are 0.
int32_t Control(uint32_t function, uint32_t handle, int32_t command) {
  return rex::GuestCall<int32_t>(function, static_cast<uint32_t>(Entry(handle)->handle), command, 0u, 0u);
}

// Buffers for a split path, on the guest stack.
struct SplitBuffers {
  // The device buffer is as large as the path buffer because the split copies characters into it
  // until it meets a colon, up to 297 of them, before it knows whether they form a device name.
  rex::GuestStackAllocation device{kMediaFsPathBufferSize};
  rex::GuestStackAllocation path{kMediaFsPathBufferSize};
};

}  // namespace

// Splits the path, picks a slot, resolves the device and calls its open function, in that order.
// Every failure is reported through the error hook and answers 0, and no failure leaves a slot
// taken.
uint32_t MediaFsDevOpen(uint32_t path, uint32_t mode, uint32_t access) {
  if (path == 0) {
    media::FsLayerError("media fs open: null path");
    return 0;
  }
  SplitBuffers split;
  MediaFsDevSplitPath(split.device.address(), split.path.address(), path);
  // A path such as "CD:" has a device part but nothing after the colon; it is refused before any
  // device is called.
  if (rex::Load<uint8_t>(split.path.address()) == 0) {
    media::FsLayerError("media fs open: empty path");
    return 0;
  }
  MediaFsDevHandle* entry = nullptr;
  // A slot counts as free by its handle word alone, so this one is not taken until the device's
  // nonzero handle is stored at the end.
  for (MediaFsDevHandle& candidate : gMediaFs->handles) {
    if (candidate.handle == 0) {
      entry = &candidate;
      break;
    }
  }
  if (entry == nullptr) {
    media::FsLayerError("media fs open: all 80 handles are in use");
    return 0;
  }
  // Resolving may rewrite the path buffer, with a device prefix or with the full path again, so
  // the open call below must pass that buffer and not the caller's path.
  const uint32_t table = MediaFsDevResolve(split.device.address(), split.path.address(), path);
  entry->table = table;
  const char* fault = nullptr;
  uint32_t device_handle = 0;
  if (table == 0) {
    fault = "media fs open: no device serves the path";
  } else if (const uint32_t open = media::DeviceEntry(table, kMediaFsOpen); open == 0) {
    // The chain makes the guest call only once both table and open function are known; a device
    // handle of 0 means the device refused, which fits 0 as the mark of a free slot.
    fault = "media fs open: the device has no open function";
  } else if (device_handle = rex::GuestCall<uint32_t>(open, split.path.address(), mode, access); device_handle == 0) {
    fault = "media fs open: the device could not open the file";
  }
  if (fault != nullptr) {
    // The table word must go too: MediaFsDevFinish calls the close function of any slot whose
    // table is set, whatever its handle.
    entry->table = 0;
    entry->handle = 0;
    media::FsLayerError(fault);
    return 0;
  }
  entry->handle = device_handle;
  // Callers hold the slot's address; the device's own handle stays inside the slot.
  return rex::GuestAddressOf(entry);
}

// The device is called first because its handle is read from the slot; clearing the two words then
// frees the slot for the next open.
void MediaFsDevClose(uint32_t handle) {
  const uint32_t close = CheckedEntry(handle, kMediaFsClose, "media fs close: null handle or no close function");
  if (close == 0) return;
  rex::GuestCall(close, static_cast<uint32_t>(Entry(handle)->handle));
  Entry(handle)->table = 0;
  Entry(handle)->handle = 0;
}

// Offset, in sectors, and whence go to the device unchanged, and its answer comes back as it is. A
// failed check answers 0.
int32_t MediaFsSeek(uint32_t handle, int32_t offset, int32_t whence) {
  const uint32_t seek = CheckedEntry(handle, kMediaFsSeek, "media fs seek: null handle or no seek function");
  if (seek == 0) return 0;
  return rex::GuestCall<int32_t>(seek, static_cast<uint32_t>(Entry(handle)->handle), offset, whence);
}

int32_t MediaFsDevTell(uint32_t handle) {
  const uint32_t tell = CheckedEntry(handle, kMediaFsTell, "media fs tell: null handle or no tell function");
  if (tell == 0) return 0;
  return rex::GuestCall<int32_t>(tell, static_cast<uint32_t>(Entry(handle)->handle));
}

// A failed check answers 0, the same as no sectors read, so the error hook is what reveals the
// fault.
int32_t MediaFsDevRead(uint32_t handle, int32_t sectors, uint32_t destination) {
  const uint32_t read = CheckedEntry(handle, kMediaFsRead, "media fs read: null handle or no read function");
  if (read == 0) return 0;
  return rex::GuestCall<int32_t>(read, static_cast<uint32_t>(Entry(handle)->handle), sectors, destination);
}

int32_t MediaFsDeviceStatus(uint32_t handle) {
  const uint32_t status = CheckedEntry(handle, kMediaFsGetStatus, "media fs status: null handle or no status function");
  // The fallback cannot be 0 as in the other calls, since 0 is kMediaFsIdle and would hide the
  // fault.
  if (status == 0) return kMediaFsError;
  return rex::GuestCall<int32_t>(status, static_cast<uint32_t>(Entry(handle)->handle));
}

// Control is optional, so its absence is not reported as CheckedEntry would do: a device without
// it counts as ready.
int32_t MediaFsDevIsReady(uint32_t handle) {
  if (handle == 0) {
    media::FsLayerError("media fs ready query: null handle");
    return 0;
  }
  const uint32_t control = media::DeviceEntry(Entry(handle)->table, kMediaFsControl);
  return control == 0 ? 1 : Control(control, handle, kMediaFsIsReady);
}

// Unlike the other queries, a null handle is accepted here without a report.
int32_t MediaFsDevCancel(uint32_t handle) {
  if (handle == 0) return 0;
  const uint32_t control = media::DeviceEntry(Entry(handle)->table, kMediaFsControl);
  return control == 0 ? 0 : Control(control, handle, kMediaFsCancel);
}

int32_t MediaFsDevCanRetry(uint32_t handle) {
  if (handle == 0) {
    media::FsLayerError("media fs retry query: null handle");
    return 0;
  }
  const uint32_t control = media::DeviceEntry(Entry(handle)->table, kMediaFsControl);
  // Without a control function the answer is 1, so a device has to implement the command to forbid
  // a retry.
  return control == 0 ? 1 : Control(control, handle, kMediaFsCanRetry);
}

// Builds a 64-bit byte size from two 32-bit control answers. A device without control gets
// 0x7FFFFFFF, the largest signed 32-bit value, while -1 means failure.
int64_t MediaFsDevGetSize(uint32_t handle) {
  if (handle == 0) {
    media::FsLayerError("media fs size query: null handle");
    return -1;
  }
  const uint32_t control = media::DeviceEntry(Entry(handle)->table, kMediaFsControl);
  if (control == 0) return 0x7FFFFFFF;
  const int32_t high = Control(control, handle, kMediaFsSizeHigh);
  // A high half of -1 already means failure, so the second query is skipped and the single test
  // below catches both cases.
  const int32_t low = high == -1 ? -1 : Control(control, handle, kMediaFsSizeLow);
  if (low == -1) {
    media::FsLayerError("media fs size query: the device could not tell the size");
    return -1;
  }
  // The low half goes through uint32_t so that its sign does not spread into the high half: high 1
  // and low 0x80000000 give 0x180000000, or 6442450944 bytes.
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | static_cast<uint32_t>(low));
}

// Follows the same split and resolve steps as MediaFsDevOpen but takes no handle slot. The answer
// has 32 bits, and each fault found here gives 0 after a report.
int32_t MediaFsDevSizeByPath(uint32_t path) {
  if (path == 0) {
    media::FsLayerError("media fs size by path: null path");
    return 0;
  }
  SplitBuffers split;
  MediaFsDevSplitPath(split.device.address(), split.path.address(), path);
  if (rex::Load<uint8_t>(split.path.address()) == 0) {
    media::FsLayerError("media fs size by path: empty path");
    return 0;
  }
  const uint32_t table = MediaFsDevResolve(split.device.address(), split.path.address(), path);
  if (table == 0) {
    media::FsLayerError("media fs size by path: no device serves the path");
    return 0;
  }
  const uint32_t size = media::DeviceEntry(table, kMediaFsGetFileSize);
  if (size == 0) {
    media::FsLayerError("media fs size by path: the device has no size function");
    return 0;
  }
  return rex::GuestCall<int32_t>(size, split.path.address());
}

// Devices are served in table order; one without a server function is passed over silently.
void MediaFsDevServeAll() {
  for (const MediaFsDeviceEntry& device : gMediaFs->devices) {
    if (device.name[0] == 0) continue;
    if (const uint32_t serve = media::DeviceEntry(device.table, kMediaFsExecServer); serve != 0) rex::GuestCall(serve);
  }
}

void MediaFsDevIdleAll() {
  for (const MediaFsDeviceEntry& device : gMediaFs->devices) {
    if (device.name[0] == 0) continue;
    if (const uint32_t control = media::DeviceEntry(device.table, kMediaFsControl); control != 0) {
      // The command is meant for the device and not for an open file, so the handle is 0; the
      // Control helper would need a slot to read from.
      rex::GuestCall<int32_t>(control, 0u, kMediaFsDeviceService, 0u, 0u);
    }
  }
}

REX_FUNC(MediaFsDevOpen);
REX_FUNC(MediaFsDevClose);
REX_FUNC(MediaFsSeek);
REX_FUNC(MediaFsDevTell);
REX_FUNC(MediaFsDevRead);
REX_FUNC(MediaFsDeviceStatus);
REX_FUNC(MediaFsDevIsReady);
REX_FUNC(MediaFsDevCancel);
REX_FUNC(MediaFsDevCanRetry);
REX_FUNC(MediaFsDevGetSize);
REX_FUNC(MediaFsDevSizeByPath);
REX_FUNC(MediaFsDevServeAll);
REX_FUNC(MediaFsDevIdleAll);
