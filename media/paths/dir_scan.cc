/*
 * Builds directory-scan objects in two walks over the same tree and answers path lookups from a
 * linked list of them. MediaDirScanMeasure runs the first walk with a callback that adds up slot
 * bytes; MediaDirScanCreate allocates that much, then runs the second with a callback that opens
 * each directory and stores its handle behind the header. The finished object goes to the head of
 * the registry list, which MediaDirScanContains searches by path prefix and depth. The registry
 * lock guards the list, so MediaSysModuleInit has to run before the other entry points.
 */
#include "media/paths/dir_scan.h"

#include <cstring>

#include "media/base/guest_record.h"
#include "media/base/media_error.h"
#include "media/paths/dir_walk.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_atomic.h"
#include "sdk/crt/allocation.h"
#include "sdk/crt/text.h"
#include "sdk/sys/files.h"
#include "sdk/sys/last_error.h"
#include "sdk/sys/threads.h"

REX_GLOBAL(MediaDirScanRegistry, gMediaDirScanRegistry);

namespace {

constexpr uint32_t kGenericRead = 1;
constexpr uint32_t kShareReadWrite = 3;
constexpr uint32_t kOpenExisting = 3;
// Win32 gives out a handle to a directory only when this flag is set.
constexpr uint32_t kBackupSemantics = 0x02000000;
constexpr uint32_t kInvalidHandle = 0xFFFFFFFF;
constexpr uint32_t kWalkArea = kMediaDirWalkBufferSize;

MediaDirScan& Object(uint32_t object) { return *rex::GuestPtr<MediaDirScan>(object); }

// Holds the registry lock for one scope; a failure to enter or leave is reported and the work goes on.
class RegistryLockScope {
 public:
  RegistryLockScope() {
    if (MediaLockEnter(gMediaDirScanRegistry->lock.lock) < 0) media::NotifyError("directory scan: lock enter failed");
  }
  ~RegistryLockScope() {
    if (MediaLockLeave(gMediaDirScanRegistry->lock.lock) < 0) media::NotifyError("directory scan: lock leave failed");
  }
  RegistryLockScope(const RegistryLockScope&) = delete;
  RegistryLockScope& operator=(const RegistryLockScope&) = delete;
};

// Walks the directories under `path` to `depth`, calling `callback` with `user` for each; false when no walk area could
// be prepared.
bool WalkDirectories(uint32_t path, int32_t depth, uint32_t callback, uint32_t user) {
  // The walk record lives in this stack area, so it is valid for this one call. The result of the
  // run is not passed on: true means that a walk was started, not that it reached every directory.
  rex::GuestStackAllocation area(kWalkArea);
  rex::GuestLocal<rex::be<uint32_t>> walk;
  if (MediaDirWalkInit(area.address(), kWalkArea, walk.address()) < 0) {
    media::NotifyError("directory scan: no walk area could be prepared");
    return false;
  }
  MediaDirWalkSetMode(*walk, kMediaDirWalkDirectories);
  MediaDirWalkSetCallback(*walk, callback, user);
  MediaDirWalkRun(*walk, path, depth, 0);
  MediaDirWalkClear(*walk);
  return true;
}

}  // namespace

int32_t MediaSysModuleInit() {
  if (rex::GuestAtomicAdd(rex::GuestAddressOf(&gMediaDirScanRegistry->use_count), 1) != 1) return 0;
  MediaLockSlot& slot = gMediaDirScanRegistry->lock;
  slot.lock = MediaLockCreate(media::LockStorage(slot), kMediaLockBufferSize);
  if (slot.lock == 0) {
    media::NotifyError("directory scan: the registry lock could not be created");
    return -1;
  }
  return 0;
}

int32_t MediaSysModuleFinish() {
  if (rex::GuestAtomicAdd(rex::GuestAddressOf(&gMediaDirScanRegistry->use_count), -1) != 0) return 0;
  {
    // The inner block releases the lock before the lock itself is destroyed below. Each
    // MediaDirScanFree moves the head on to the next object, which is what ends the loop.
    RegistryLockScope hold;
    while (const uint32_t head = gMediaDirScanRegistry->head) MediaDirScanFree(head);
  }
  MediaLockSlot& slot = gMediaDirScanRegistry->lock;
  if (slot.lock != 0) MediaLockDestroy(slot.lock);
  slot.lock = 0;
  return 0;
}

// Gives the buffer size for a scan: the header, 4 bytes for each directory met and 4 spare bytes.
// Five directories give 304 + 20 + 4 = 328.
int32_t MediaDirScanMeasure(uint32_t path, int32_t depth, uint32_t out) {
  RegistryLockScope hold;
  if (out == 0) {
    media::NotifyError("directory scan: measuring without a place for the size");
    return -1;
  }
  rex::GuestStackAllocation full(kMediaPathSize);
  MediaFsFullPath(path, full.address());
  rex::GuestLocal<rex::be<int32_t>> counter;
  *counter = static_cast<int32_t>(kMediaDirScanHeaderBytes);
  if (!WalkDirectories(full.address(), depth, rex::GuestAddressOfFunction<&MediaDirScanCountEntry>(),
                       counter.address())) {
    return -1;
  }
  // The spare 4 bytes cover the alignment in MediaDirScanCreate, which can cost up to 3 bytes at
  // the front of the buffer.
  rex::Store<int32_t>(out, *counter + 4);
  return 0;
}

int32_t MediaDirScanCreate(uint32_t path, int32_t depth, uint32_t buffer, uint32_t size, uint32_t out) {
  if (out == 0) {
    media::NotifyError("directory scan: creation without a place for the object");
    return -1;
  }
  // Cleared before the steps that can fail, so a caller that gets -1 from them finds 0 here and
  // not an old object.
  rex::Store<uint32_t>(out, 0);
  uint32_t allocated = 0;
  // A null buffer asks for a heap buffer of the measured size, and the size argument is then
  // ignored. A caller's buffer stays the caller's: allocated remains 0 and MediaDirScanFree does
  // not free it.
  if (buffer == 0) {
    rex::GuestLocal<rex::be<int32_t>> measured;
    if (MediaDirScanMeasure(path, depth, measured.address()) < 0) return -1;
    size = static_cast<uint32_t>(*measured);
    buffer = sdk::crt::malloc(size);
    if (buffer == 0) {
      media::NotifyErrorf("directory scan: no memory for {} bytes", size);
      return -1;
    }
    allocated = 1;
  } else if (size < kMediaDirScanSmallestBuffer) {
    media::NotifyErrorf("directory scan: a buffer of {} bytes is too small", size);
    return -1;
  }
  // Rounds up to a multiple of 4. A buffer at 0x1002 with 312 bytes puts the object at 0x1004 with
  // a capacity of 310, which is room for one handle: 304 + 4 fits, 304 + 8 does not.
  const uint32_t object = (buffer + 3) & ~3u;
  MediaDirScan& record = Object(object);
  media::ClearRecord(record);
  record.allocated = allocated;
  record.capacity = static_cast<int32_t>(buffer + size - object);
  // The address before rounding is kept, because the heap must get back the pointer it gave out.
  record.buffer = buffer;
  MediaFsFullPath(path, rex::GuestAddressOf(&record.path[0]));
  size_t length = std::strlen(record.path);
  // MediaDirScanMatch expects the separator right after path_length characters, so "D:\media\" is
  // stored as "D:\media" with length 8.
  if (length != 0 && record.path[length - 1] == '\\') record.path[--length] = 0;
  record.path_length = static_cast<int32_t>(length);
  record.depth = depth;
  record.used = static_cast<int32_t>(kMediaDirScanHeaderBytes);
  record.state = 1;
  // Creation goes on whatever the walk's outcome. An object with fewer handles is still
  // registered, and lookups use its path and depth, not its handles.
  WalkDirectories(rex::GuestAddressOf(&record.path[0]), depth, rex::GuestAddressOfFunction<&MediaDirScanOpenEntry>(),
                  object);
  record.state = 2;
  {
    // The object is linked in only after its walk, so a lookup cannot meet a half-filled one, and
    // the lock is not held while directories are being opened.
    RegistryLockScope hold;
    const uint32_t head = gMediaDirScanRegistry->head;
    record.next = head;
    if (head != 0) Object(head).previous = object;
    gMediaDirScanRegistry->head = object;
  }
  rex::Store<uint32_t>(out, object);
  return 0;
}

int32_t MediaDirScanDestroy(uint32_t object) {
  RegistryLockScope hold;
  return MediaDirScanFree(object);
}

// Unlinks the object, closes its handles and frees a heap buffer. It takes no lock itself:
// MediaDirScanDestroy and MediaSysModuleFinish call it with the registry lock held. The object
// must be in the list, since one without a previous neighbour is taken for the head and the head
// is replaced by its next.
int32_t MediaDirScanFree(uint32_t object) {
  if (object == 0) {
    media::NotifyError("directory scan: freeing a null object");
    return -1;
  }
  MediaDirScan& record = Object(object);
  const uint32_t previous = record.previous;
  const uint32_t next = record.next;
  if (previous != 0) {
    Object(previous).next = next;
  } else {
    gMediaDirScanRegistry->head = next;
  }
  if (next != 0) Object(next).previous = previous;
  for (int32_t k = 0; k < record.handle_count; ++k) {
    // Slots lie back to back after the header, so the third handle (k = 2) is at offset 304 + 8 =
    // 312.
    const uint32_t slot = object + kMediaDirScanHeaderBytes + 4u * static_cast<uint32_t>(k);
    if (const uint32_t handle = rex::Load<uint32_t>(slot); handle != 0) {
      sdk::sys::SysCloseHandle(handle);
      rex::Store<uint32_t>(slot, 0);
    }
  }
  // Both values are read before the record is cleared, because the record lies inside the buffer
  // about to be freed.
  const uint32_t buffer = record.buffer;
  const bool allocated = record.allocated == 1;
  media::ClearRecord(record);
  if (allocated) sdk::crt::free(buffer);
  return 0;
}

int32_t MediaDirScanContains(uint32_t path, uint32_t out) {
  RegistryLockScope hold;
  if (path == 0 || out == 0) {
    media::NotifyError("directory scan: lookup with a null path or result address");
    return -1;
  }
  rex::Store<uint32_t>(out, 0);
  rex::GuestStackAllocation full(kMediaPathSize);
  // Resolved in the same way as the stored directory paths, so that the two can be compared
  // character by character.
  MediaFsFullPath(path, full.address());
  // Stops at the first object that covers the path. The return value is 0 for covered and
  // uncovered paths alike; the answer is in out.
  for (uint32_t object = gMediaDirScanRegistry->head; object != 0; object = Object(object).next) {
    if (MediaDirScanMatch(object, full.address(), out) < 0 || rex::Load<uint32_t>(out) == 1) break;
  }
  return 0;
}

int32_t MediaDirScanMatch(uint32_t object, uint32_t full_path, uint32_t out) {
  if (object == 0 || full_path == 0 || out == 0) {
    media::NotifyError("directory scan: match with a null argument");
    return 0;
  }
  const MediaDirScan& record = Object(object);
  const auto length = static_cast<uint32_t>(record.path_length.Get());
  rex::Store<uint32_t>(out, 0);
  // Ignores case. A match also proves that full_path has at least length characters, so the byte
  // read next is at worst its terminator.
  if (sdk::crt::_strnicmp(rex::GuestAddressOf(&record.path[0]), full_path, length) != 0) return 0;
  // The directory's name ends there: a longer name that begins alike ("dir2" for "dir") is another directory.
  const char separator = static_cast<char>(rex::Load<uint8_t>(full_path + length));
  if (separator != '\\' && separator != 0) return 0;
  if (record.depth == -1) {
    rex::Store<uint32_t>(out, 1);
    return 0;
  }
  // Counts the separators after the directory's own. For "D:\media" with depth 1,
  // "D:\media\a\b.bin" has one and is covered, while "D:\media\a\b\c.bin" has two and is not. The
  // directory's own path has none and is covered from depth 0 up.
  int32_t separators = 0;
  for (uint32_t at = full_path + length + 1; separator != 0 && rex::Load<uint8_t>(at) != 0; ++at) {
    if (rex::Load<uint8_t>(at) == '\\') ++separators;
  }
  rex::Store<uint32_t>(out, separators <= record.depth ? 1u : 0u);
  return 0;
}

int32_t MediaDirScanCountEntry(uint32_t counter, uint32_t /*path*/) {
  // Counts bytes, not entries: each directory will need one 4-byte handle slot.
  rex::Store<int32_t>(counter, rex::Load<int32_t>(counter) + 4);
  return 0;
}

int32_t MediaDirScanOpenEntry(uint32_t object, uint32_t path) {
  MediaDirScan& record = Object(object);
  // Checked before the open, so no handle is obtained that could not be stored. The -1 stops the
  // walk.
  if (record.used + 4 > record.capacity) {
    media::NotifyErrorf("directory scan: no handle slot is left for \"{}\"", rex::ReadGuestString(path));
    return -1;
  }
  const uint32_t handle =
      sdk::sys::SysCreateFileFlagged(path, kGenericRead, kShareReadWrite, 0, kOpenExisting, kBackupSemantics, 0);
  if (handle == kInvalidHandle) {
    // The platform's file wrappers open no directories (access denied): the
    // entry is skipped as it is on every start. Any other failure is reported.
    if (sdk::sys::SysGetLastError() != sdk::sys::kErrorAccessDenied) {
      media::NotifyErrorf("directory scan: \"{}\" could not be opened", rex::ReadGuestString(path));
    }
    return 0;
  }
  // A skipped directory takes no slot, so used stays equal to 304 + 4 * handle_count, and
  // MediaDirScanFree relies on that to find the handles.
  rex::Store<uint32_t>(object + static_cast<uint32_t>(record.used.Get()), handle);
  record.handle_count = record.handle_count + 1;
  record.used = record.used + 4;
  return 0;
}

REX_FUNC(MediaSysModuleInit);
REX_FUNC(MediaSysModuleFinish);
REX_FUNC(MediaDirScanCreate);
REX_FUNC(MediaDirScanDestroy);
REX_FUNC(MediaDirScanMeasure);
REX_FUNC(MediaDirScanContains);
REX_FUNC(MediaDirScanFree);
REX_FUNC(MediaDirScanMatch);
REX_FUNC(MediaDirScanCountEntry);
REX_FUNC(MediaDirScanOpenEntry);
