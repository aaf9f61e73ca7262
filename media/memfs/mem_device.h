// The memory file device: file names are a region of memory, "address?size"
// in hexadecimal (any one separator character), read as if it were a file;
// reads copy whole sectors at once and zero-fill the tail of the last one.
//
// A name is only a number, so any path that reaches this device could read
// any guest memory. The device therefore serves only regions that the game
// registered as readable (MediaMemFsAddRegion): opening a name outside every
// registered region fails with a report.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr char kMediaMemDeviceName[] = "MEM";
inline constexpr int32_t kMediaMemFsHandleCount = 80;
inline constexpr uint32_t kMediaMemFsNameSize = 18;  // 17 characters and the terminator
inline constexpr int32_t kMediaMemFsRegionCount = 16;

struct MediaMemFsHandle {
  uint8_t in_use;
  uint8_t status;  // 0 idle, 1 complete, 2 running
  uint8_t unused_2[2];
  rex::be<int32_t> sector_size;
  rex::be<int32_t> size;
  rex::be<int32_t> sector_count;
  rex::be<int32_t> position;
  rex::be<int32_t> transferred;
  rex::be<int32_t> last_read;
  char name[kMediaMemFsNameSize];
  uint8_t unused_46[2];
  rex::be<int32_t> transfer_offset;
  rex::be<int32_t> transfer_bytes;
};

struct MediaMemFsRegion {
  rex::be<uint32_t> address;
  rex::be<uint32_t> size;  // 0 = free
};

struct MediaMemFsDevice {
  MediaMemFsHandle handles[kMediaMemFsHandleCount];
  MediaMemFsRegion regions[kMediaMemFsRegionCount];
  rex::be<uint32_t> error_callback;
  rex::be<uint32_t> error_user;
  rex::be<uint32_t> table[25];
  char message[300];
};
REX_DECLARE_GLOBAL(MediaMemFsDevice, gMediaMemFs);

uint32_t MediaMemFsGetInterface();
void MediaMemFsSetErrorCallback(uint32_t function, uint32_t user_word);
int32_t MediaMemFsGetFileSize(uint32_t name);
uint32_t MediaMemFsOpen(uint32_t name, uint32_t mode, uint32_t access);
void MediaMemFsClose(uint32_t handle);
int32_t MediaMemFsSeek(uint32_t handle, int32_t offset, int32_t whence);
int32_t MediaMemFsTell(uint32_t handle);
int32_t MediaMemFsRead(uint32_t handle, int32_t sectors, uint32_t destination);
int32_t MediaMemFsGetStatus(uint32_t handle);
int32_t MediaMemFsControl(uint32_t handle, int32_t command, uint32_t argument1, uint32_t argument2);
void MediaMemFsStop(uint32_t handle);
int32_t MediaMemFsGetSectorSize(uint32_t handle);
void MediaMemFsSetSectorSize(uint32_t handle, int32_t sector_size);
int32_t MediaMemFsGetTransferred(uint32_t handle);
uint32_t MediaMemFsParseName(uint32_t name, uint32_t size_out);
uint32_t MediaMemFsParseHex(uint32_t text, uint32_t end_out, uint32_t radix);

// Registers a readable region; 0, or -1 when the table is full or the region is empty (reported).
int32_t MediaMemFsAddRegion(uint32_t address, uint32_t size);
void MediaMemFsRemoveRegion(uint32_t address);
