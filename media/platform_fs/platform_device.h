// The platform file device: the default media file device, serving files of
// the console's file system. 80 handles; every blocking operation (open,
// create, read, write, size change, commit, rename) runs on one of two worker
// threads: worker 1 serves reads of title paths, worker 2 everything else.
// The collect pass (ExecServer) takes finished requests over, the post pass
// (Control 500) hands waiting ones to the workers. Registered as "PFS".
#pragma once

#include <cstdint>

#include <string>

#include "media/device/fs_device.h"
#include "media/os/media_lock.h"
#include "media/os/media_thread.h"
#include "media/paths/media_path.h"
#include "media/platform_fs/platform_requests.h"

inline constexpr char kMediaPlatformDeviceName[] = "PFS";
inline constexpr int32_t kMediaPlatformFileCount = 80;
inline constexpr uint32_t kMediaPlatformMessageSize = 324;
// The workers' settings until the server start gives its own.
inline constexpr int32_t kMediaPlatformWorkerPriority = 0;
inline constexpr int32_t kMediaPlatformWorkerProcessor = -1;  // where the system put them

enum MediaPlatformState : uint32_t {
  kMediaPlatformNone = 0,
  kMediaPlatformOpenPending = 1,
  kMediaPlatformCreatePending = 2,
  kMediaPlatformReading = 3,
  kMediaPlatformWriting = 4,
  kMediaPlatformSizeChange = 5,
  kMediaPlatformCommitting = 6,
};

struct MediaPlatformFile {
  rex::be<uint32_t> in_use;
  rex::be<uint32_t> status;  // 0 idle, 1 complete, 2 running, 3 error
  rex::be<uint32_t> state;   // MediaPlatformState
  rex::be<uint32_t> write_handle;
  char path[kMediaPathSize];
  rex::be<uint32_t> file;
  rex::be<uint64_t> size;
  rex::be<uint32_t> sectors;
  rex::be<uint32_t> position;
  rex::be<uint32_t> transfer_sectors;
  rex::be<uint64_t> transferred;
  rex::be<int32_t> request_number;  // 0 nothing posted, -1 the worker was busy
  MediaPlatformOpenRequest open_request;
  MediaPlatformTransferRequest transfer_request;
  MediaPlatformSizeRequest size_request;
  MediaPlatformCommitRequest commit_request;
  rex::be<uint32_t> worker;
};
REX_CHECK_OFFSET(MediaPlatformFile, file, 276);
REX_CHECK_SIZE(MediaPlatformFile, 436);

struct MediaPlatformFiles {
  MediaPlatformFile files[kMediaPlatformFileCount];
};
REX_DECLARE_GLOBAL(MediaPlatformFiles, gMediaPlatformFiles);

struct MediaPlatformDevice {
  rex::be<uint32_t> start_count;
  MediaLockSlot lock;
  uint8_t worker1_buffer[kMediaThreadBufferSize];
  uint8_t worker2_buffer[kMediaThreadBufferSize];
  rex::be<uint32_t> worker1;
  rex::be<uint32_t> worker2;
  rex::be<int32_t> worker_priority;
  rex::be<int32_t> worker_processor;
  rex::be<uint32_t> worker_settings_given;  // 0 until the first SetPriority / SetProcessor
  rex::be<uint32_t> pending_rename;
  rex::be<int32_t> rename_number;
  char message[kMediaPlatformMessageSize];
};
REX_DECLARE_GLOBAL(MediaPlatformDevice, gMediaPlatformDev);

// Positions of the device-private entries in the table (word indexes).
enum MediaPlatformDevEntry : uint32_t {
  kMediaPlatformDevWriteEntry = 9,
  kMediaPlatformDevStopEntry = 10,
  kMediaPlatformDevSetSizeEntry = 12,
  kMediaPlatformDevCommitEntry = 13,
  kMediaPlatformDevRenameEntry = 14,
  kMediaPlatformDevTransferredEntry = 15,
  kMediaPlatformDevSectorSizeEntry = 16,
  kMediaPlatformDevIsFileEntry = 17,
};

struct MediaPlatformDeviceTable {
  rex::be<uint32_t> entries[25];
};
REX_DECLARE_GLOBAL(MediaPlatformDeviceTable, gMediaPlatformDevTable);

// Entries of the device table.
void MediaPlatformDevExecServer();
int32_t MediaPlatformDevGetFileSize(uint32_t name);
uint32_t MediaPlatformDevOpen(uint32_t name, uint32_t unused, uint32_t access);
void MediaPlatformDevClose(uint32_t handle);
int32_t MediaPlatformDevSeek(uint32_t handle, int32_t offset, int32_t whence);
int32_t MediaPlatformDevTell(uint32_t handle);
int32_t MediaPlatformDevRead(uint32_t handle, int32_t count, uint32_t destination);
int32_t MediaPlatformDevGetStatus(uint32_t handle);
int32_t MediaPlatformDevControl(uint32_t handle, int32_t command, uint32_t argument1, uint32_t argument2);
int32_t MediaPlatformDevWrite(uint32_t handle, int32_t count, uint32_t source);
int32_t MediaPlatformDevSetSize(uint32_t handle, int64_t size);
int32_t MediaPlatformDevCommit(uint32_t handle, uint32_t time);
int32_t MediaPlatformDevRename(uint32_t record);
void MediaPlatformDevStop(uint32_t handle);
uint32_t MediaPlatformDevGetTransferred(uint32_t handle);
int32_t MediaPlatformDevSectorSize();
int32_t MediaPlatformDevIsFile(uint32_t name);
void MediaPlatformDevUnsupported();
// The post pass (Control 500).
void MediaPlatformDevPost();

// Control queries that other parts of the library call directly.
int32_t MediaPlatformDevIsReady(uint32_t handle);
uint32_t MediaPlatformDevSizeLow(uint32_t handle);
uint32_t MediaPlatformDevSizeHigh(uint32_t handle);

// Library-wide operations.
uint32_t MediaPlatformDevGetInterface();
void MediaPlatformDevStart();
void MediaPlatformDevFinish();
void MediaPlatformDevSetRoot(uint32_t path);
void MediaPlatformDevSetPriority(int32_t priority);
void MediaPlatformDevSetProcessor(int32_t processor);

namespace media {

// The record of a handle, or nullptr after reporting a null or free handle.
MediaPlatformFile* PlatformFile(uint32_t handle, const char* operation);
// Holds the device lock for one scope.
class PlatformDeviceLock : public ScopedMediaLock {
 public:
  PlatformDeviceLock() : ScopedMediaLock(gMediaPlatformDev->lock.lock) {}
};
// Formats a message into the device's message buffer and reports it.
void PlatformDeviceReport(const std::string& text);

// The handle operations without the device lock (the locked entries wrap them).
void PlatformCloseCore(uint32_t handle);

}  // namespace media
