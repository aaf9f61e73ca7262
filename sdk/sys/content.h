// The console's content services over the user data folder. There is one
// storage device, kContentDeviceId: the folder "content" of the signed-in
// user's profile (beside the profile's achievements), where every saved-game
// package is a folder named by the package's file name. Opening a package
// under a root name ("save") mounts it at "<root>:" in the file system for
// the title's file calls until it is closed; files written there replace the
// old ones only once they are completely written (see content_device.h).
//
// Requests with an overlapped record complete before the call returns, which
// then answers kErrorIoPending. A failed request leaves its Windows-style
// error as the record's status and its HRESULT form as the extended error
// (the device state request: the plain error).
#pragma once

#include <cstdint>
#include <filesystem>

#include "rex/base/byte_order.h"
#include "rex/cpu/ppc_context.h"

namespace sdk::sys {

inline constexpr uint32_t kContentDeviceId = 1;
inline constexpr uint32_t kContentTypeSavedGame = 1;
inline constexpr uint32_t kContentCreateAlways = 2;
inline constexpr uint32_t kContentOpenExisting = 3;
// The space a package needs besides its files.
inline constexpr uint64_t kContentPackageOverhead = 0x1A000;

inline constexpr uint32_t kErrorDiskFull = 112;
inline constexpr uint32_t kErrorMediaChanged = 1110;
inline constexpr uint32_t kErrorDeviceNotConnected = 1167;
inline constexpr uint32_t kErrorNoSuchUserSignin = 1317;
inline constexpr uint32_t kErrorFileCorrupt = 1392;
inline constexpr uint32_t kErrorDeviceRemoved = 1617;

// The extended error of a failed request: the error as an HRESULT.
constexpr uint32_t ContentHresult(uint32_t error) { return error == 0 ? 0 : 0x80070000u | error; }

// A package as the title names it.
struct ContentData {
  rex::be<uint32_t> device_id;
  rex::be<uint32_t> content_type;
  rex::be<uint16_t> display_name[128];
  char file_name[42];  // not terminated when all 42 are used
  uint8_t padding[2];
};
REX_CHECK_SIZE(ContentData, 308);
REX_CHECK_OFFSET(ContentData, file_name, 264);

struct ContentDeviceData {
  rex::be<uint32_t> device_id;
  rex::be<uint32_t> device_type;
  rex::be<uint64_t> total_bytes;
  rex::be<uint64_t> free_bytes;
  rex::be<uint16_t> name[28];
};
REX_CHECK_SIZE(ContentDeviceData, 80);

// Starts a listing of the user's packages of one type on a device (ContentData
// items, read with SysEnumerate). 0, kErrorNoSuchUserSignin or
// kErrorDeviceNotConnected (nothing stored).
uint32_t SysContentCreateEnumerator(uint32_t user, uint32_t device, uint32_t content_type, uint32_t flags,
                                    uint32_t count, uint32_t size_address, uint32_t handle_address);
// Opens (kContentOpenExisting) or makes (kContentCreateAlways, keeping files
// already there) the user's package and mounts it under the root name.
uint32_t SysContentCreate(uint32_t user, uint32_t root, uint32_t content, uint32_t disposition,
                          uint32_t disposition_address, uint32_t licence_address, uint32_t overlapped);
// The same with a file cache size and the package's size; kErrorDiskFull when
// the device has less free space than that size.
uint32_t ContentCreateEx(uint32_t user, uint32_t root, uint32_t content, uint32_t disposition,
                         uint32_t disposition_address, uint32_t licence_address, uint32_t cache_size,
                         uint64_t content_size, uint32_t overlapped);
// ContentCreateEx for guest callers: the ninth argument, the overlapped record,
// is the low word of the caller's stack slot at r1 + 0x50.
uint32_t SysContentCreateEx(rex::PPCContext& context, uint32_t user, uint32_t root, uint32_t content,
                            uint32_t disposition, uint32_t disposition_address, uint32_t licence_address,
                            uint32_t cache_size, uint64_t content_size);
// Unmounts a root name; kErrorFileNotFound when nothing is mounted there, and
// kErrorIoDevice (the package unmounted all the same) when a file written in
// it and closed before could not take its place, so the old file stayed.
uint32_t SysContentClose(uint32_t root, uint32_t overlapped);
// Whether the user made the package (a package kept in a profile's folder was
// made by that profile) and the maker's XUID.
uint32_t SysContentGetCreator(uint32_t user, uint32_t content, uint32_t is_creator_address, uint32_t xuid_address,
                              uint32_t overlapped);
uint32_t SysContentGetDeviceData(uint32_t device, uint32_t device_data);
uint32_t SysContentGetDeviceState(uint32_t device, uint32_t overlapped);
// The size a package of `bytes` of files takes on the device.
uint64_t SysContentCalculateSize(uint64_t bytes, uint32_t block_count);
// There is one device, so the selector chooses it without showing anything:
// the device word gets kContentDeviceId. kErrorNoSuchUserSignin (nothing
// stored, the record untouched) for a user who is not signed in.
uint32_t SysShowDeviceSelectorUI(uint32_t user, uint32_t content_type, uint32_t flags, uint64_t bytes,
                                 uint32_t device_address, uint32_t overlapped);
uint32_t SysGetOverlappedExtendedError(uint32_t overlapped);

// Host side: the content folder of a profile; empty when no user data folder is known.
std::filesystem::path ContentFolder(uint64_t xuid);

}  // namespace sdk::sys
