// The file-system device interface of the media library: devices registered
// under short upper-case names, each a table of 25 guest function words; a
// path "NAME:rest" goes to device NAME, any other path to the default device.
// Every file operation of the library is dispatched here to the device entry,
// after the handle and the entry are checked. Positions and counts are in
// 2048-byte sectors; size queries answer bytes.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kMediaFsDeviceCount = 32;
inline constexpr int32_t kMediaFsHandleCount = 80;
inline constexpr uint32_t kMediaFsPathChars = 297;  // path buffers hold 297 characters and the terminator
inline constexpr uint32_t kMediaFsPathBufferSize = kMediaFsPathChars + 1;
inline constexpr uint32_t kMediaFsDeviceNameSize = 12;
inline constexpr uint32_t kMediaFsDefaultNameSize = 9;

// Entries of a MediaFsDeviceTable (word index = position - 1).
enum MediaFsEntry : uint32_t {
  kMediaFsExecServer = 0,
  kMediaFsSetErrorCallback = 1,
  kMediaFsGetFileSize = 2,
  kMediaFsOpen = 4,
  kMediaFsClose = 5,
  kMediaFsSeek = 6,
  kMediaFsTell = 7,
  kMediaFsRead = 8,
  kMediaFsGetStatus = 11,
  kMediaFsControl = 24,
  kMediaFsEntryCount = 25,
};

// Control commands.
enum MediaFsControlCommand : int32_t {
  kMediaFsWantsQualifiedPaths = 100,
  kMediaFsSizeHigh = 301,
  kMediaFsSizeLow = 302,
  kMediaFsCanRetry = 400,
  kMediaFsDeviceService = 500,
  kMediaFsCancel = 501,
  kMediaFsIsReady = 600,
};

// Device status answers.
enum MediaFsDeviceStatusCode : int32_t {
  kMediaFsIdle = 0,
  kMediaFsComplete = 1,
  kMediaFsRunning = 2,
  kMediaFsError = 3,
};

struct MediaFsDeviceEntry {
  rex::be<uint32_t> table;
  char name[kMediaFsDeviceNameSize];  // free while name[0] is 0
};

struct MediaFsDevHandle {
  rex::be<uint32_t> table;
  rex::be<uint32_t> handle;  // the device's own handle; free while 0
};

struct MediaFsDeviceState {
  MediaFsDeviceEntry devices[kMediaFsDeviceCount];
  MediaFsDevHandle handles[kMediaFsHandleCount];
  char default_device[12];  // at most 8 characters
  rex::be<uint32_t> error_hook;
  rex::be<uint32_t> error_user;
  rex::be<uint32_t> init_count;
  rex::be<uint32_t> start_count;
  char scratch[kMediaFsPathBufferSize];
};
REX_DECLARE_GLOBAL(MediaFsDeviceState, gMediaFs);

// Set-up and registration.
void MediaFsDevInit();
void MediaFsDevFinish();
uint32_t MediaFsSetErrorHook(uint32_t function, uint32_t user_word);
void MediaFsAddDevice(uint32_t name, uint32_t interface_function);
uint32_t MediaFsDevRegister(uint32_t name, uint32_t interface_function);
void MediaFsDevSetDefault(uint32_t name);

// Lookup and paths.
uint32_t MediaFsDevFind(uint32_t name);
void MediaFsDevSplitPath(uint32_t device_buffer, uint32_t path_buffer, uint32_t full_path);
uint32_t MediaFsDevResolve(uint32_t device_buffer, uint32_t path_buffer, uint32_t full_path);
void MediaFsDevPrefixPath(uint32_t device_name, uint32_t path_buffer);

// Dispatch; a handle is the address of a MediaFsDevHandle.
uint32_t MediaFsDevOpen(uint32_t path, uint32_t mode, uint32_t access);
void MediaFsDevClose(uint32_t handle);
int32_t MediaFsSeek(uint32_t handle, int32_t offset, int32_t whence);
int32_t MediaFsDevTell(uint32_t handle);
int32_t MediaFsDevRead(uint32_t handle, int32_t sectors, uint32_t destination);
int32_t MediaFsDeviceStatus(uint32_t handle);
int32_t MediaFsDevIsReady(uint32_t handle);
int32_t MediaFsDevCancel(uint32_t handle);
int32_t MediaFsDevCanRetry(uint32_t handle);
int64_t MediaFsDevGetSize(uint32_t handle);
int32_t MediaFsDevSizeByPath(uint32_t path);

// Server hooks.
void MediaFsDevServeAll();
void MediaFsDevIdleAll();

// The error callback handed to every device.
void MediaFsDevErrorForward(uint32_t user_word, uint32_t message, uint32_t detail);

namespace media {

// The function word at an entry of a device table (0 when the table is 0).
uint32_t DeviceEntry(uint32_t table, MediaFsEntry entry);
// Reports a fault of the device layer through its error hook.
void FsLayerError(const char* text);

}  // namespace media
