// Files for guest code through the virtual file system. Paths are guest
// paths; results follow the console: handles or 0xFFFFFFFF, BOOLs, and the
// last error (2 not found, 3 path not found, 5 denied, 6 invalid handle,
// 18 no more files, 38 end of file, 997 pending, 206 path too long).
//
// Overlapped requests use the 20-byte record Overlapped. They are carried out
// before the call returns;
// the call still answers "pending" (FALSE, 997), as the console does for a
// request it queues, and the result is then taken with SysGetOverlappedResult.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/base/byte_order.h"

namespace rex::filesystem {
class VirtualFileSystem;
}

namespace sdk::sys {

inline constexpr uint32_t kInvalidHandleValue = 0xFFFFFFFF;
inline constexpr uint32_t kGenericRead = 0x80000000;
inline constexpr uint32_t kGenericWrite = 0x40000000;
inline constexpr uint32_t kFileFlagOverlapped = 0x40000000;
inline constexpr uint32_t kFileAttributeReadOnly = 0x01;
inline constexpr uint32_t kFileAttributeDirectory = 0x10;
inline constexpr uint32_t kFileAttributeNormal = 0x80;
inline constexpr uint32_t kFindDataSize = 320;
inline constexpr uint32_t kFindNameCapacity = 260;

// A file time: 100-nanosecond units, low word first.
struct FileTime {
  rex::be<uint32_t> low;
  rex::be<uint32_t> high;
};
REX_CHECK_SIZE(FileTime, 8);

// The record of an overlapped read or write. [MediaOverlapped]
struct Overlapped {
  rex::be<uint32_t> status;       // +0 [internal]
  rex::be<uint32_t> transferred;  // +4 [internal_high] bytes moved
  rex::be<uint32_t> offset_low;   // +8 [offset_low] the file offset of the request
  rex::be<uint32_t> offset_high;  // +12 [offset_high]
  rex::be<uint32_t> event;        // +16 0 = none
};
REX_CHECK_OFFSET(Overlapped, offset_low, 8);
REX_CHECK_OFFSET(Overlapped, event, 16);
REX_CHECK_SIZE(Overlapped, 20);

// What a directory search reports of one entry.
struct FindData {
  rex::be<uint32_t> attributes;
  FileTime creation_time;       // +4
  FileTime last_access_time;    // +12
  FileTime last_write_time;     // +20
  rex::be<uint32_t> size_high;  // +28
  rex::be<uint32_t> size_low;   // +32
  rex::be<uint32_t> reserved[2];
  char name[kFindNameCapacity];  // +44, NUL-terminated
  char alternate_name[14];
  uint8_t padding[2];
};
REX_CHECK_OFFSET(FindData, creation_time, 4);
REX_CHECK_OFFSET(FindData, size_high, 28);
REX_CHECK_OFFSET(FindData, size_low, 32);
REX_CHECK_OFFSET(FindData, name, 44);
REX_CHECK_SIZE(FindData, kFindDataSize);

// The file system the wrappers use; set by the runtime before guest code runs.
void AttachFileSystem(rex::filesystem::VirtualFileSystem* file_system);
// The attached file system, or null.
rex::filesystem::VirtualFileSystem* AttachedFileSystem();

uint32_t SysCreateFile(uint32_t path, uint32_t access, uint32_t share, uint32_t security, uint32_t disposition,
                       uint32_t flags, uint32_t template_file);
// The same open with write-through added to the flags.
uint32_t SysCreateFileFlagged(uint32_t path, uint32_t access, uint32_t share, uint32_t security, uint32_t disposition,
                              uint32_t flags, uint32_t template_file);
uint32_t SysReadFile(uint32_t file, uint32_t buffer, uint32_t size, uint32_t count_address, uint32_t overlapped);
uint32_t SysWriteFile(uint32_t file, uint32_t data, uint32_t size, uint32_t count_address, uint32_t overlapped);
uint32_t SysGetOverlappedResult(uint32_t file, uint32_t overlapped, uint32_t count_address, uint32_t wait);
// The new position's low word (high word through high_address), or 0xFFFFFFFF with the last error set.
uint32_t SysSetFilePointer(uint32_t file, int32_t distance_low, uint32_t high_address, uint32_t method);
uint32_t SysGetFileSize(uint32_t file, uint32_t high_address);
uint32_t SysSetEndOfFile(uint32_t file);
uint32_t SysFlushFileBuffers(uint32_t file);
// Times are guest addresses of 64-bit file times (low word first) or 0; only the last-write time is kept.
uint32_t SysSetFileTime(uint32_t file, uint32_t creation, uint32_t access, uint32_t last_write);
uint32_t SysMoveFile(uint32_t from, uint32_t to);
uint32_t SysGetFileAttributes(uint32_t path);
uint32_t SysFindFirstFile(uint32_t pattern, uint32_t find_data);
uint32_t SysFindNextFile(uint32_t find, uint32_t find_data);
uint32_t SysFindClose(uint32_t find);

}  // namespace sdk::sys
