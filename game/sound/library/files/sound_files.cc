/*
 * Gives the library file access through a fixed table of records, each pairing a platform handle
 * with a position, and publishes the functions as guest addresses in the callback interface.
 * Opening claims a free record and hands out its index plus 765; close, read and seek turn that
 * identifier back into the record before they call the platform. The table's ready word guards
 * both ends: the records are cleared only while it is not 1, and closing everything acts only
 * while it is 1.
 */
#include "game/sound/library/files/sound_files.h"

#include <cstdint>

#include "game/sound/library/sound_lib_codes.h"
#include "media/base/zero_stub.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/files.h"
#include "sdk/sys/last_error.h"
#include "sdk/sys/threads.h"

REX_GLOBAL(SoundLibFileInterface, gSoundLibFileInterface);
REX_GLOBAL(SoundLibFileTable, gSoundLibFileTable);

namespace {

constexpr uint32_t kShareRead = 1;
constexpr uint32_t kOpenExisting = 3;
constexpr uint32_t kFileBegin = 0;

// The open record of an identifier, or null.
SoundLibFileRecord* OpenRecord(uint32_t id) {
  // The subtraction is unsigned, so one comparison covers both ends: 765 gives 0, 780 gives 15,
  // 781 gives 16 and is refused, and 764 wraps to 0xFFFFFFFF and is refused too.
  const uint32_t index = id - kSoundFirstFileId;
  if (index >= kSoundFileRecords) return nullptr;
  SoundLibFileRecord& record = gSoundLibFileTable->records[index];
  return record.in_use != 0 ? &record : nullptr;
}

}  // namespace

void SoundLibFileTableInit() {
  SoundLibFileTable& table = *gSoundLibFileTable;
  // Clearing a table in use would drop the handles of files still open.
  if (table.ready == 1) return;
  for (SoundLibFileRecord& record : table.records) record = {0, -1, 0};
  table.ready = 1;
}

void SoundLibFileInstallDefaults() {
  // The table is made ready again after a shutdown closed it, so the next
  // shutdown closes the files opened meanwhile.
  SoundLibFileTableInit();
  SoundLibFileInterface& hooks = *gSoundLibFileInterface;
  // The open callback alone decides: an interface that has one keeps its other four words as they
  // are.
  if (hooks[kSoundFileOpen] != 0) return;
  hooks[kSoundFileOpen] = rex::GuestAddressOfFunction<&SoundLibFileOpen>();
  hooks[kSoundFileClose] = rex::GuestAddressOfFunction<&SoundLibFileClose>();
  hooks[kSoundFileRead] = rex::GuestAddressOfFunction<&SoundLibFileRead>();
  hooks[kSoundFileSeek] = rex::GuestAddressOfFunction<&SoundLibFileSeek>();
  hooks[kSoundFileZero] = rex::GuestAddressOfFunction<&ZeroStub>();
}

uint32_t SoundLibFileOpen(uint32_t path) {
  for (uint32_t index = 0; index < kSoundFileRecords; ++index) {
    SoundLibFileRecord& record = gSoundLibFileTable->records[index];
    if (record.in_use != 0) continue;
    record.position = 0;
    // The lowest free record is claimed before the platform call and given back if that fails.
    // With 765 and 767 open the next file gets 766, so the identifier of a closed file is soon
    // reused.
    record.in_use = 1;
    const uint32_t handle = sdk::sys::SysCreateFile(path, sdk::sys::kGenericRead, kShareRead, 0, kOpenExisting, 0, 0);
    record.handle = static_cast<int32_t>(handle);
    if (handle == sdk::sys::kInvalidHandleValue) {
      record.in_use = 0;
      return kSoundFileOpenFailed;
    }
    return kSoundFirstFileId + index;
  }
  return kSoundFileNoRecord;
}

uint32_t SoundLibFileClose(uint32_t id) {
  SoundLibFileRecord* record = OpenRecord(id);
  if (record == nullptr) return kSoundFileBadId;
  sdk::sys::SysCloseHandle(static_cast<uint32_t>(static_cast<int32_t>(record->handle)));
  record->in_use = 0;
  return kSoundLibOk;
}

uint32_t SoundLibFileRead(uint32_t id, uint32_t destination, uint32_t count) {
  SoundLibFileRecord* record = OpenRecord(id);
  if (record == nullptr) return kSoundFileBadId;
  rex::GuestLocal<rex::be<uint32_t>> read;
  const uint32_t handle = static_cast<uint32_t>(static_cast<int32_t>(record->handle));
  if (sdk::sys::SysReadFile(handle, destination, count, read.address(), 0) == 0) return kSoundFileIoFailed;
  // Advances by the bytes delivered, not by those asked for: a request for 4096 that meets the end
  // of the file after 100 moves the position by 100.
  record->position = record->position + *read;
  return *read;
}

uint64_t SoundLibFileSeek(uint32_t id, uint64_t offset) {
  SoundLibFileRecord* record = OpenRecord(id);
  if (record == nullptr) return kSoundFileBadId;
  rex::GuestLocal<rex::be<uint32_t>> high;
  *high = static_cast<uint32_t>(offset >> 32);
  // Without the high half the platform reads the low word as signed, so
  // offsets from 2 GiB on pass the high half as well.
  const bool needs_high = offset > static_cast<uint64_t>(INT32_MAX);
  const uint32_t handle = static_cast<uint32_t>(static_cast<int32_t>(record->handle));
  // The cast keeps the low 32 bits as they are. For offset 0x80000000 the low word alone would
  // mean minus 2 GiB; passed with a high word of 0 it stays positive.
  const uint32_t low = sdk::sys::SysSetFilePointer(handle, static_cast<int32_t>(static_cast<uint32_t>(offset)),
                                                   needs_high ? high.address() : 0, kFileBegin);
  // A low word of 0xFFFFFFFF is also a valid position: the last error tells a failure.
  if (low == sdk::sys::kInvalidHandleValue && sdk::sys::SysGetLastError() != sdk::sys::kErrorSuccess) {
    return kSoundFileIoFailed;
  }
  record->position = offset;
  return offset;
}

void SoundLibFileCloseAll() {
  SoundLibFileTable& table = *gSoundLibFileTable;
  if (table.ready != 1) return;
  // Records not in use answer kSoundFileBadId, which is ignored here.
  for (uint32_t index = 0; index < kSoundFileRecords; ++index) SoundLibFileClose(kSoundFirstFileId + index);
  table.ready = 0;
}

REX_FUNC(SoundLibFileTableInit);
REX_FUNC(SoundLibFileInstallDefaults);
REX_FUNC(SoundLibFileOpen);
REX_FUNC(SoundLibFileClose);
REX_FUNC(SoundLibFileRead);
REX_FUNC(SoundLibFileSeek);
REX_FUNC(SoundLibFileCloseAll);
