/*
 * Serves ranges of guest memory as sector files, through a table of operations meant for the
 * file-system layer. Opening parses the name into an address and a size, checks that range against
 * the registered regions and takes a free handle in the shared device record, so a region has to
 * be registered before a name inside it can be opened. The handle keeps the name, and a read
 * parses it again to find its source. A read finishes within the call, so status 2 lasts just for
 * the copy. Misuse goes to the error callback, if one is set.
 */
#include "media/memfs/mem_device.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "media/base/guest_record.h"
#include "media/device/fs_device.h"
#include "media/os/server_registry.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(MediaMemFsDevice, gMediaMemFs);

namespace {

constexpr uint32_t kMaxNameChars = kMediaMemFsNameSize - 1;

MediaMemFsHandle* MemFsHandleAt(uint32_t handle) { return rex::GuestPtr<MediaMemFsHandle>(handle); }

// The text is placed in the device record because the callback is guest code and needs a guest
// address. That buffer is shared, so the next report overwrites it; without a callback the text is
// dropped.
void Report(const std::string& text, uint32_t detail = 0) {
  const uint32_t callback = gMediaMemFs->error_callback;
  if (callback == 0) return;
  const uint32_t message = gMediaMemFs.address() + offsetof(MediaMemFsDevice, message);
  rex::WriteGuestString(message, text, sizeof(gMediaMemFs->message));
  rex::GuestCall(callback, static_cast<uint32_t>(gMediaMemFs->error_user), message, detail);
}

// Pairs the enter and leave calls on every way out of a block, including the early return in the
// middle of MediaMemFsRead.
class ApiScope {
 public:
  ApiScope() { MediaApiEnter(); }
  ~ApiScope() { MediaApiLeave(); }
};

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Expects a character that passed IsHexDigit. OR with 0x20 folds upper case to lower: 'B' (0x42)
// becomes 'b' (0x62), which gives 1 + 10 = 11.
uint32_t DigitValue(char c) {
  if (c <= '9') return static_cast<uint32_t>(c - '0');
  return static_cast<uint32_t>((c | 0x20) - 'a' + 10);
}

// The size part of a name, parsed.
uint32_t SizeOfName(uint32_t name) {
  rex::GuestStackAllocation size(4);
  MediaMemFsParseName(name, size.address());
  return rex::Load<uint32_t>(size.address());
}

// Whether [address, address + size) lies inside a registered readable region.
bool Readable(uint32_t address, uint32_t size) {
  // The end is computed in 64 bits so that a range near the top of memory cannot wrap: 0xFFFFFFF0
  // + 0x20 stays 0x100000010 instead of becoming 0x10.
  const uint64_t end = uint64_t{address} + size;
  for (const MediaMemFsRegion& region : gMediaMemFs->regions) {
    // The range has to fit in a single region; two regions that touch are not joined.
    if (region.size != 0 && address >= region.address && end <= uint64_t{region.address} + region.size) return true;
  }
  return false;
}

// The name must already be stored in the handle, because the size is taken from it.
void InitHandle(MediaMemFsHandle& handle) {
  handle.sector_size = 2048;
  handle.size = static_cast<int32_t>(SizeOfName(rex::GuestAddressOf(handle.name)));
  handle.position = 0;
  handle.transferred = 0;
  handle.last_read = 0;
  handle.status = 0;
  handle.in_use = 1;
  const int32_t sector = handle.sector_size;
  // Rounds up so that a partial last sector counts: 5000 bytes give (5000 + 2047) / 2048 = 3
  // sectors.
  handle.sector_count = sector == 0 ? 0 : (handle.size + sector - 1) / sector;
}

MediaMemFsHandle* FindFree() {
  for (MediaMemFsHandle& handle : gMediaMemFs->handles) {
    if (handle.in_use == 0) return &handle;
  }
  return nullptr;
}

}  // namespace

// Stops at the first character that is not a hex digit, the terminator included, and stores that
// position in end_out unless it is 0. Text without digits gives 0. With radix 16, more than eight
// digits wrap, leaving the value of the last eight.
uint32_t MediaMemFsParseHex(uint32_t text, uint32_t end_out, uint32_t radix) {
  uint32_t value = 0;
  uint32_t position = text;
  for (char c = rex::Load<char>(position); IsHexDigit(c); c = rex::Load<char>(++position)) {
    value = value * radix + DigitValue(c);
  }
  if (end_out != 0) rex::Store<uint32_t>(end_out, position);
  return value;
}

// "82000000?1800" gives address 0x82000000 and size 0x1800, which is 6144 bytes. A name that is
// too long is reported but still parsed.
uint32_t MediaMemFsParseName(uint32_t name, uint32_t size_out) {
  if (const size_t length = rex::GuestStrlen(name); length > kMaxNameChars) {
    Report("memory device: the name \"" + rex::ReadGuestString(name) + "\" is longer than " +
           std::to_string(kMediaMemFsNameSize) + " characters");
  }
  rex::GuestStackAllocation end(4);
  const uint32_t address = MediaMemFsParseHex(name, end.address(), 16);
  uint32_t next = rex::Load<uint32_t>(end.address());
  // Steps over the separator, whatever it is, but not over the terminator: a name without a size
  // part then parses an empty text and gets size 0.
  if (rex::Load<char>(next) != 0) ++next;
  if (size_out != 0) rex::Store<uint32_t>(size_out, MediaMemFsParseHex(next, 0, 16));
  return address;
}

int32_t MediaMemFsAddRegion(uint32_t address, uint32_t size) {
  // Size 0 marks a free table entry, so an empty region could not be told from an unused one.
  if (size == 0) {
    Report("memory device: an empty readable region");
    return -1;
  }
  for (MediaMemFsRegion& region : gMediaMemFs->regions) {
    if (region.size != 0) continue;
    region.address = address;
    region.size = size;
    return 0;
  }
  Report("memory device: the table of readable regions is full");
  return -1;
}

void MediaMemFsRemoveRegion(uint32_t address) {
  // Clears each entry with this address, since adding does not look for duplicates and one address
  // may hold several entries.
  for (MediaMemFsRegion& region : gMediaMemFs->regions) {
    if (region.size != 0 && region.address == address) media::ClearRecord(region);
  }
}

void MediaMemFsSetErrorCallback(uint32_t function, uint32_t user_word) {
  gMediaMemFs->error_callback = function;
  gMediaMemFs->error_user = user_word;
}

int32_t MediaMemFsGetFileSize(uint32_t name) { return static_cast<int32_t>(SizeOfName(name)); }

uint32_t MediaMemFsOpen(uint32_t name, uint32_t /*mode*/, uint32_t access) {
  if (name == 0) {
    Report("memory device: open with a null name");
    return 0;
  }
  if (access != 0) {
    Report("memory device: open for writing; the device only reads");
    return 0;
  }
  rex::GuestStackAllocation size(4);
  const uint32_t address = MediaMemFsParseName(name, size.address());
  // Checked before a handle is taken, so a refused name uses up no slot.
  if (!Readable(address, rex::Load<uint32_t>(size.address()))) {
    Report("memory device: \"" + rex::ReadGuestString(name, 64) + "\" is not a region registered as readable");
    return 0;
  }
  MediaMemFsHandle* handle = FindFree();
  if (handle == nullptr) {
    Report("memory device: all 80 handles are in use");
    return 0;
  }
  std::memset(handle->name, 0, sizeof(handle->name));
  // A longer name is left out rather than cut, because losing digits would change the size it
  // stands for. The stored name is then empty and the handle has size 0 and no sectors.
  if (rex::GuestStrlen(name) <= kMaxNameChars) {
    rex::WriteGuestString(rex::GuestAddressOf(handle->name), rex::ReadGuestString(name), kMediaMemFsNameSize);
  }
  InitHandle(*handle);
  return rex::GuestAddressOf(handle);
}

// Resets the status and leaves position, name and in_use alone, so the handle stays open.
void MediaMemFsStop(uint32_t handle) {
  if (handle == 0) return Report("memory device: null handle");
  ApiScope api;
  MemFsHandleAt(handle)->status = 0;
}

void MediaMemFsClose(uint32_t handle) {
  if (handle == 0) return;
  MediaMemFsStop(handle);
  // Clearing the record frees the slot for FindFree. A handle that is already free is left as it
  // is.
  if (MemFsHandleAt(handle)->in_use != 0) media::ClearRecord(*MemFsHandleAt(handle));
}

int32_t MediaMemFsSeek(uint32_t address, int32_t offset, int32_t whence) {
  if (address == 0) {
    Report("memory device: seek with a null handle");
    return 0;
  }
  ApiScope api;
  MediaMemFsHandle& handle = *MemFsHandleAt(address);
  // Positions are sectors, not bytes. The sum is made in 64 bits and then clamped to
  // 0..sector_count: with 3 sectors, whence 2 and offset -1 give 2, and offset 5 gives 3. An
  // unknown whence keeps the current position.
  int64_t position = handle.position;
  if (whence == 0) position = offset;
  if (whence == 1) position += offset;
  if (whence == 2) position = int64_t{handle.sector_count} + offset;
  handle.position = static_cast<int32_t>(std::clamp<int64_t>(position, 0, handle.sector_count));
  return handle.position;
}

int32_t MediaMemFsTell(uint32_t handle) {
  if (handle == 0) {
    Report("memory device: tell with a null handle");
    return 0;
  }
  return MemFsHandleAt(handle)->position;
}

int32_t MediaMemFsRead(uint32_t address, int32_t sectors, uint32_t destination) {
  if (address == 0) {
    Report("memory device: read with a null handle");
    return 0;
  }
  if (sectors < 0) {
    Report("memory device: read with a negative count", address);
    return 0;
  }
  if (destination == 0) {
    Report("memory device: read with a null destination", address);
    return 0;
  }
  MediaMemFsHandle& handle = *MemFsHandleAt(address);
  if (sectors == 0) {
    handle.status = 1;
    return 0;
  }
  // A read of this handle is still copying, so this one takes nothing.
  if (handle.status == 2) return 0;
  int64_t copy = 0;
  uint32_t source = 0;
  {
    ApiScope api;
    handle.transferred = 0;
    // Trims the request to the sectors left. At the end of the file the count is 0, and the read
    // completes at once with 0 sectors.
    const int32_t count = std::min<int32_t>(sectors, handle.sector_count - handle.position);
    handle.last_read = count;
    handle.transfer_bytes = count * handle.sector_size;
    handle.transfer_offset = handle.position * handle.sector_size;
    if (handle.transfer_bytes <= 0) {
      handle.status = 1;
      return 0;
    }
    handle.status = 2;
    rex::GuestStackAllocation size(4);
    source = MediaMemFsParseName(rex::GuestAddressOf(handle.name), size.address());
    // The bytes the name really covers from here on. For size 5000, position 2 and one sector of
    // 2048, the offset is 4096: 904 bytes are copied and the other 1144 are zero-filled, so the
    // destination needs room for whole sectors.
    copy = std::clamp<int64_t>(int64_t{rex::Load<uint32_t>(size.address())} - handle.transfer_offset, 0,
                               handle.transfer_bytes);
  }
  std::memcpy(rex::GuestPtr<uint8_t>(destination), rex::GuestPtr<uint8_t>(source + handle.transfer_offset),
              static_cast<size_t>(copy));
  std::memset(rex::GuestPtr<uint8_t>(destination + static_cast<uint32_t>(copy)), 0,
              static_cast<size_t>(handle.transfer_bytes - copy));
  ApiScope api;
  // The position moves on after the copy, because the source offset was derived from the old one.
  handle.position = handle.position + handle.last_read;
  handle.status = 1;
  handle.transferred = handle.last_read * handle.sector_size;
  return handle.last_read;
}

int32_t MediaMemFsGetStatus(uint32_t handle) {
  if (handle == 0) {
    Report("memory device: null handle");
    return 0;
  }
  return MemFsHandleAt(handle)->status;
}

int32_t MediaMemFsGetSectorSize(uint32_t handle) {
  if (handle == 0) {
    Report("memory device: sector size of a null handle");
    return 0;
  }
  return MemFsHandleAt(handle)->sector_size;
}

void MediaMemFsSetSectorSize(uint32_t address, int32_t sector_size) {
  if (address == 0) return Report("memory device: sector size change of a null handle");
  MediaMemFsHandle& handle = *MemFsHandleAt(address);
  const int32_t old_size = handle.sector_size;
  handle.sector_size = sector_size;
  if (sector_size == 0) {
    handle.position = 0;
    handle.sector_count = 0;
  } else {
    // Keeps the byte offset, rounded down to a new sector: sector 3 of 2048 bytes becomes sector
    // 12 of 512, while sector 5 of 512 becomes sector 1 of 2048.
    handle.position = static_cast<int32_t>(int64_t{old_size} * handle.position / sector_size);
    handle.sector_count = (handle.size + sector_size - 1) / sector_size;
  }
  handle.transferred = handle.last_read * sector_size;
}

int32_t MediaMemFsGetTransferred(uint32_t handle) {
  if (handle == 0) {
    Report("memory device: null handle");
    return 0;
  }
  return MemFsHandleAt(handle)->transferred;
}

int32_t MediaMemFsControl(uint32_t handle, int32_t command, uint32_t /*argument1*/, uint32_t /*argument2*/) {
  switch (command) {
    case 200:
    case 202:
    case 204:
    case 299:
    case 301:
    case 400:
      return 0;
    case 201:
      return handle == 0 ? 0 : static_cast<int32_t>(MemFsHandleAt(handle)->transferred);
    case 203:
    case 205:
      // For these two commands the first argument is the address of a name, not a handle.
      return static_cast<int32_t>(SizeOfName(handle));
    case 300:
    case 302:
      return handle == 0 ? 0 : static_cast<int32_t>(MemFsHandleAt(handle)->size);
    case 600:
      return 1;
    default:
      return -1;
  }
}

uint32_t MediaMemFsGetInterface() {
  // Entries that get no operation below must read as 0. The table lies in the device record, so
  // each call refills it and returns the same address.
  std::ranges::fill(gMediaMemFs->table, 0u);
  using rex::Operation;
  const rex::OperationSlots operations = {
      Operation<&MediaMemFsSetErrorCallback>(kMediaFsSetErrorCallback),
      Operation<&MediaMemFsGetFileSize>(kMediaFsGetFileSize),
      Operation<&MediaMemFsOpen>(kMediaFsOpen),
      Operation<&MediaMemFsClose>(kMediaFsClose),
      Operation<&MediaMemFsSeek>(kMediaFsSeek),
      Operation<&MediaMemFsTell>(kMediaFsTell),
      Operation<&MediaMemFsRead>(kMediaFsRead),
      Operation<&MediaMemFsGetStatus>(kMediaFsGetStatus),
      Operation<&MediaMemFsControl>(kMediaFsControl),
      // Entries the file-system layer does not call.
      Operation<&MediaMemFsStop>(9),
      Operation<&MediaMemFsGetSectorSize>(10),
      Operation<&MediaMemFsSetSectorSize>(12),
      Operation<&MediaMemFsGetTransferred>(13),
  };
  rex::WriteOperationSlots(gMediaMemFs->table, operations);
  return rex::GuestAddressOf(gMediaMemFs->table);
}

REX_FUNC(MediaMemFsGetInterface);
REX_FUNC(MediaMemFsSetErrorCallback);
REX_FUNC(MediaMemFsGetFileSize);
REX_FUNC(MediaMemFsOpen);
REX_FUNC(MediaMemFsClose);
REX_FUNC(MediaMemFsSeek);
REX_FUNC(MediaMemFsTell);
REX_FUNC(MediaMemFsRead);
REX_FUNC(MediaMemFsGetStatus);
REX_FUNC(MediaMemFsControl);
REX_FUNC(MediaMemFsStop);
REX_FUNC(MediaMemFsGetSectorSize);
REX_FUNC(MediaMemFsSetSectorSize);
REX_FUNC(MediaMemFsGetTransferred);
REX_FUNC(MediaMemFsParseName);
REX_FUNC(MediaMemFsParseHex);
REX_FUNC(MediaMemFsAddRegion);
REX_FUNC(MediaMemFsRemoveRegion);
