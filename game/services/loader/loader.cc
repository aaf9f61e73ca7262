/*
 * Reads files into guest memory through a queue of request records, working on the head alone.
 * LoaderRequest and LoaderRequestByName append a record; repeated calls of LoaderService poll the
 * head, start its next chunk, pass compressed data to the worker and unlink the request once it is
 * done or failed. The record then stays taken until LoaderClose gives it back. A buffer the loader
 * allocated belongs to the request while it loads, then to its handle if it has one, or to a
 * parked slot if the file was stopped while busy. The pools, queue ends and current_file are
 * shared through gLoader.
 */
#include "game/services/loader/loader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/platform/decompress/decompress_worker.h"
#include "game/platform/decompress/lzx_header.h"
#include "game/render/resources/pool.h"
#include "game/services/loader/loader_archives.h"
#include "game/services/loader/loader_log.h"
#include "game/services/loader/loader_paths.h"
#include "game/services/loader/loader_services.h"
#include "media/file_handle/archive.h"
#include "media/file_handle/fs_handle.h"
#include "media/server/media_server.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// PoolBlock passes these to PoolAlloc beside the file tag, one value for each kind of block
// allocated below.
constexpr uint32_t kTempBlockLine = 1956;
constexpr uint32_t kNormalBlockLine = 1958;
constexpr uint32_t kSourceCopyLine = 2338;
constexpr uint32_t kOutputLine = 2345;
constexpr uint32_t kMoveLine = 2360;
constexpr uint32_t kPoolTagSize = 16;

uint32_t PathOf(uint32_t request) { return request + offsetof(LoadRequest, path); }
std::string PathText(const char* field) { return std::string(field, strnlen(field, kLoaderPathChars)); }

// The handle word has three meanings: 0 when no handle is wanted, kLoaderHandleWanted until one is
// attached, and otherwise the address of a LoadedData record. Test it here before using it as an
// address.
bool HasHandle(const LoadRequest& request) { return request.handle != 0 && request.handle != kLoaderHandleWanted; }

// The handle keeps a copy of the state, which AttachHandle gives to later requests for the same
// file. Writing request.state directly leaves that copy behind.
void SetState(LoadRequest& request, uint32_t state) {
  request.state = static_cast<uint16_t>(state);
  if (HasHandle(request)) LoadedDataAt(request.handle).state = static_cast<int16_t>(state);
}

void SetData(LoadRequest& request, uint32_t data) {
  request.data = data;
  if (HasHandle(request)) LoadedDataAt(request.handle).data = data;
}

// Drops the request's reference to its handle; the handle word becomes `handle_word`.
void DropHandle(LoadRequest& request, uint32_t handle_word) {
  // The release needs the address that the next line overwrites. Callers that may load again pass
  // kLoaderHandleWanted, so that LoaderAdvance attaches a handle anew; LoaderClose passes 0.
  if (HasHandle(request)) LoaderReleaseData(request.handle);
  request.handle = handle_word;
}

uint32_t PoolBlock(uint32_t size, int32_t mode, uint32_t line) {
  rex::GuestLocal<char[kPoolTagSize]> tag;
  rex::WriteGuestString(tag.address(), "loader.cc", kPoolTagSize);
  const uint32_t block = PoolAlloc(size, mode, tag.address(), line);
  if (block == 0) qvr1::loader::Log().warn("no room in the game pool for {} bytes of loaded data", size);
  return block;
}

void CopyGuest(uint32_t destination, uint32_t source, uint32_t size) {
  std::memmove(rex::GuestPtr<uint8_t>(destination), rex::GuestPtr<uint8_t>(source), size);
}

// The free stack holds the free records from index `taken` up to `count`. With 2 of 8 taken, the
// word at free_stack + 8 is handed out and `taken` becomes 3. Returns 0 when the pool is used up.
uint32_t TakeFrom(LoaderPool& pool) {
  if (pool.taken >= pool.count) return 0;
  const uint32_t record = rex::Load<uint32_t>(pool.free_stack + 4u * static_cast<uint32_t>(pool.taken));
  if (record != 0) pool.taken = pool.taken + 1;
  return record;
}

void GiveBack(LoaderPool& pool, uint32_t record) {
  if (pool.taken <= 0) {
    qvr1::loader::Log().error("a loader record went back to a pool that has none out");
    return;
  }
  // The count drops first, because the entry to refill is the one last handed out. The record
  // returned last is therefore the next one taken.
  pool.taken = pool.taken - 1;
  rex::Store<uint32_t>(pool.free_stack + 4u * static_cast<uint32_t>(pool.taken), record);
}

// Needs a nonzero decompress_worker. StartDecompression checks that before it sets
// kLoadDecompressing, and FinishDecompression is called only for a request with that flag.
DecompressWorker& Worker() { return *rex::GuestPtr<DecompressWorker>(gLoader->decompress_worker); }

// Waits for the decompression job (without limit when `wait` is set) and frees its source; true when it is over.
bool FinishDecompression(bool wait) {
  if (DecompressWorkerWait(gLoader->decompress_worker, wait ? 0xFFFFFFFF : 0) == 0) return false;
  if (Worker().source != 0) PoolFree(Worker().source);
  // Cleared so that a later call does not free the same block twice.
  Worker().source = 0;
  return true;
}

// The slot must be occupied: parked_count is lowered without a check.
void CloseParkedSlot(int32_t slot) {
  MediaFsClose(gLoader->parked_files[slot]);
  if (gLoader->parked_buffers[slot] != 0) PoolFree(gLoader->parked_buffers[slot]);
  gLoader->parked_files[slot] = 0;
  gLoader->parked_buffers[slot] = 0;
  gLoader->parked_count = gLoader->parked_count - 1;
}

void WaitIdle(uint32_t file) {
  while (MediaFsIsBusy(file) != 0) MediaServerExec();
}

// Keeps a stopped file that may still be busy (and the loader's buffer it reads into) until it is idle.
void Park(uint32_t file, uint32_t buffer) {
  // A file word of 0 marks an empty slot, whatever its buffer word holds. With no slot empty, the
  // call blocks until the file is idle, so that the buffer is not freed under a running read.
  auto empty = std::find(std::begin(gLoader->parked_files), std::end(gLoader->parked_files), 0u);
  if (empty == std::end(gLoader->parked_files)) {
    qvr1::loader::Log().warn("all {} parked-file slots are taken; waiting for the stopped file to settle",
                             kLoaderParkedSlots);
    WaitIdle(file);
    MediaFsClose(file);
    if (buffer != 0) PoolFree(buffer);
    return;
  }
  const auto slot = empty - std::begin(gLoader->parked_files);
  gLoader->parked_files[slot] = file;
  gLoader->parked_buffers[slot] = buffer;
  gLoader->parked_count = gLoader->parked_count + 1;
}

// Stops the current file and parks it; the loader's buffer goes with it.
void StopAndPark(LoadRequest& request) {
  // The stopped read may still write into the buffer, so the buffer must live as long as the file.
  // Only a buffer the loader allocated goes along; for a caller's destination the slot gets 0.
  // Callers clear current_file afterwards.
  MediaFsStop(gLoader->current_file);
  Park(gLoader->current_file, request.allocate ? request.data.Get() : 0);
  // The slot owns the buffer now; clearing the address keeps Fail and LoaderFreeRequest from
  // freeing it as well.
  if (request.allocate) SetData(request, 0);
}

// Ends a request whose transfer failed: it leaves the queue in the failed state; the rest goes on loading.
void Fail(uint32_t address, const char* why) {
  LoadRequest& request = LoadRequestAt(address);
  qvr1::loader::Log().error("loading \"{}\" (file id {:#x}) failed: {}", PathText(request.path), request.file_id.Get(),
                            why);
  if (request.type == kLoadFile && gLoader->current_file != 0) {
    StopAndPark(request);
    gLoader->current_file = 0;
  }
  // While a file loads its handle does not own the buffer, so dropping the handle leaves the
  // buffer to the request. If it was parked above, data is already 0 and the next line frees
  // nothing.
  DropHandle(request, kLoaderHandleWanted);
  if (request.allocate && request.data != 0) PoolFree(request.data);
  request.data = 0;
  request.state = kLoadFailed;
  // The record leaves the queue but not the caller: its state can still be read until LoaderClose
  // gives it back.
  LoaderUnlink(address);
}

// Files requested by path are never decompressed, whatever the mode says.
bool Decompresses(const LoadRequest& request) {
  return *gLoaderCompressedMode != 0 && request.file_id != kLoaderByPath;
}

// Hands a complete compressed file to the worker; false (request failed) when that cannot be done.
bool StartDecompression(uint32_t address) {
  LoadRequest& request = LoadRequestAt(address);
  const uint32_t size = LzxHeaderGetSize(request.data);
  const uint32_t stored = static_cast<uint32_t>(request.total_bytes.Get());
  if (gLoader->decompress_worker == 0) return Fail(address, "there is no decompression worker"), false;
  if (!request.allocate && size > stored) {
    // The caller's buffer is known to hold the stored bytes only.
    return Fail(address, "the decompressed size does not fit the caller's buffer"), false;
  }
  // Source and output must be separate blocks. With a loader buffer, the block just read becomes
  // the source and a new one the output. With a caller's buffer, the output has to end up there,
  // so the stored bytes are copied aside first.
  uint32_t source = request.data;
  uint32_t output = request.data;
  if (request.allocate) {
    output = PoolBlock(size, 0, kOutputLine);
    if (output == 0) return Fail(address, "no room for the decompressed data"), false;
    request.data = 0;
    SetData(request, output);
  } else {
    source = PoolBlock(stored, 1, kSourceCopyLine);
    if (source == 0) return Fail(address, "no room for the compressed copy"), false;
    CopyGuest(source, request.data, stored);
  }
  // Noted before the start, so that a failure of this job shows as a change: a count of 5 here and
  // 6 at the end means it failed. This relies on one job running at a time, as the queue ensures.
  request.failed_jobs_at_start = Worker().failed_jobs;
  if (DecompressWorkerStart(gLoader->decompress_worker, source, output, stored) == 0) {
    // The worker did not take the source over, so it is freed here; Fail frees the output if the
    // loader allocated it.
    PoolFree(source);
    return Fail(address, "the decompression did not start"), false;
  }
  // Both counts become the decompressed size. Being equal, they send LoaderService to Finish and
  // not to another read once the job is over.
  request.total_bytes = static_cast<int32_t>(size);
  request.bytes_done = static_cast<int32_t>(size);
  SetState(request, kLoadDone | kLoadDecompressing);
  return true;
}

// Moves data read into a temporary block into a normal one (kept where it is when the pool has no room).
void MoveToNormalBlock(LoadRequest& request) {
  // Reached only when decompression was possible but the data turned out not to be compressed, so
  // the block is still the temporary one LoaderAdvance chose.
  const uint32_t block = PoolBlock(static_cast<uint32_t>(request.total_bytes.Get()), 0, kMoveLine);
  if (block == 0) return;
  CopyGuest(block, request.data, static_cast<uint32_t>(request.total_bytes.Get()));
  PoolFree(request.data);
  SetData(request, block);
}

// The whole file is in memory: decompress it or settle its buffer. False when the request failed.
bool WholeFileRead(uint32_t address) {
  LoadRequest& request = LoadRequestAt(address);
  if (!Decompresses(request)) return true;
  // The size test comes first so that no header is read from an empty file.
  if (request.total_bytes > 0 && LzxHeaderCheck(request.data) != 0) return StartDecompression(address);
  if (request.allocate) MoveToNormalBlock(request);
  return true;
}

void Finish(uint32_t address) {
  LoadRequest& request = LoadRequestAt(address);
  MediaFsClose(gLoader->current_file);
  gLoader->current_file = 0;
  LoaderUnlink(address);
  // Without a handle the request keeps its buffer, and LoaderClose frees it unless the caller has
  // cleared request.data.
  if (!HasHandle(request)) return;
  LoadedData& handle = LoadedDataAt(request.handle);
  // Ownership moves from request to handle. `allocate` must be copied before it is cleared, and
  // must be cleared, or closing the request would free data that other holders of the handle still
  // use.
  handle.owns_buffer = request.allocate;
  request.allocate = 0;
  handle.total_bytes = request.total_bytes;
  handle.sectors = request.sectors;
  handle.bytes_done = request.bytes_done;
}

void ReadNextChunk(LoadRequest& request) {
  // A file of 600 sectors is read in chunks of 256, 256 and 88 sectors. The division rounds up, so
  // a last part of a sector still counts as one.
  const int32_t remaining = request.total_bytes - request.bytes_done;
  const int32_t sectors =
      remaining > kLoaderChunkBytes ? kLoaderChunkSectors : (remaining + kLoaderSectorBytes - 1) / kLoaderSectorBytes;
  MediaFsRead(gLoader->current_file, sectors, request.data + static_cast<uint32_t>(request.bytes_done.Get()));
  SetState(request, kLoadIssued);
}

// A request that wants a handle: shares the one that holds the file already (true: finished), or gets a new one.
bool AttachHandle(uint32_t address) {
  LoadRequest& request = LoadRequestAt(address);
  // A shared file needs no read: the request copies the handle's results, adds a reference and
  // leaves the queue. `allocate` is cleared because the buffer is the handle's.
  if (const uint32_t found = LoaderFindData(address); found != 0) {
    LoadedData& handle = LoadedDataAt(found);
    handle.count = handle.count + 1;
    request.handle = found;
    request.allocate = 0;
    request.total_bytes = handle.total_bytes;
    request.sectors = handle.sectors;
    request.bytes_done = handle.bytes_done;
    request.data = handle.data;
    request.state = static_cast<uint16_t>(handle.state.Get());
    LoaderUnlink(address);
    return true;
  }
  const uint32_t fresh = TakeFrom(gLoader->handles);
  request.handle = fresh;
  // With no handle record free, the file still loads and the request keeps the data, but
  // LoaderTakeHandle will return 0 for it.
  if (fresh == 0) return false;
  LoadedData& handle = LoadedDataAt(fresh);
  handle.type = request.type;
  // Stays 0 until Finish, so that a handle released in mid-load does not free the buffer the
  // request owns.
  handle.owns_buffer = 0;
  std::memcpy(handle.path, request.path, kLoaderPathField);
  handle.count = 1;
  handle.entry_key = request.file_id;
  handle.data = request.data;
  handle.state = static_cast<int16_t>(request.state.Get());
  return false;
}

uint32_t NewRequest(uint32_t destination, int32_t want_handle) {
  const uint32_t address = LoaderTakeRequest();
  if (address == 0) return 0;
  LoadRequest& request = LoadRequestAt(address);
  // Destination 0 means the loader allocates the buffer once the file size is known, and frees it
  // again.
  request.allocate = destination == 0 ? 1 : 0;
  request.data = destination;
  request.bytes_done = 0;
  request.handle = want_handle != 0 ? kLoaderHandleWanted : 0;
  request.sectors = 0;
  request.next = 0;
  return address;
}

}  // namespace

// The record comes back queued by state but not yet linked. Callers fill in path and file_id
// before LoaderQueue, after which LoaderAdvance may act on them.
uint32_t LoaderTakeRequest() {
  const uint32_t address = TakeFrom(gLoader->requests);
  if (address == 0) {
    qvr1::loader::Log().warn("all {} load requests are in use", gLoader->requests.count.Get());
    return 0;
  }
  LoadRequest& request = LoadRequestAt(address);
  request.type = kLoadFile;
  request.mode = static_cast<uint8_t>(gLoader->mode_word.Get());
  request.state = kLoadQueued;
  return address;
}

// The queue is doubly linked by guest addresses, with 0 at both ends. The record must not be
// linked already.
void LoaderQueue(uint32_t address, bool at_head) {
  LoadRequest& request = LoadRequestAt(address);
  if (at_head) {
    request.prev = 0;
    request.next = gLoader->head;
    if (gLoader->head != 0)
      LoadRequestAt(gLoader->head).prev = address;
    else
      gLoader->tail = address;
    gLoader->head = address;
    return;
  }
  request.next = 0;
  request.prev = gLoader->tail;
  if (gLoader->tail != 0)
    LoadRequestAt(gLoader->tail).next = address;
  else
    gLoader->head = address;
  gLoader->tail = address;
}

uint32_t LoaderRequestByName(uint32_t path, uint32_t destination, int32_t want_handle) {
  // The path is built before a record is taken, so a refusal has nothing to give back.
  const std::optional<std::string> built = LoaderBuildPathText(rex::ReadGuestString(path));
  if (!built) {
    qvr1::loader::Log().error("LoaderRequestByName: \"{}\" does not fit a load request", rex::ReadGuestString(path));
    return kLoaderNoRecord;
  }
  const uint32_t address = NewRequest(destination, want_handle);
  if (address == 0) return kLoaderNoRecord;
  rex::WriteGuestString(PathOf(address), *built, kLoaderPathField);
  LoadRequestAt(address).file_id = kLoaderByPath;
  LoaderQueue(address, false);
  return address;
}

uint32_t LoaderRequest(int32_t file_id, uint32_t destination, int32_t want_handle) {
  // The high half of the id is the slot and the low half the entry: 0x00030005 is entry 5 of slot
  // 3. A negative id gives a negative slot, which is refused.
  const ArchiveEntry* slot = LoaderArchiveSlot(file_id >> 16);
  if (slot == nullptr) {
    qvr1::loader::Log().error("LoaderRequest: file id {:#x} names no archive slot", file_id);
    return kLoaderNoRecord;
  }
  const uint32_t address = NewRequest(destination, want_handle);
  if (address == 0) return kLoaderNoRecord;
  // Entries are opened by number, not by this path. It is kept for LoaderFindData and for
  // messages, and a nonempty path also tells LoaderCloseAll that the record is in use.
  rex::WriteGuestString(PathOf(address), PathText(slot->path), kLoaderPathField);
  LoadRequestAt(address).file_id = file_id;
  LoaderQueue(address, false);
  return address;
}

void LoaderUnlink(uint32_t address) {
  LoadRequest& request = LoadRequestAt(address);
  // A record outside the queue is neither the head nor has a predecessor. Without this test,
  // unlinking one a second time would set head and tail to 0 and lose the whole queue.
  const bool linked = gLoader->head == address || request.prev != 0;
  if (linked) {
    if (request.prev != 0)
      LoadRequestAt(request.prev).next = request.next;
    else
      gLoader->head = request.next;
    if (request.next != 0)
      LoadRequestAt(request.next).prev = request.prev;
    else
      gLoader->tail = request.prev;
  }
  request.next = 0;
  request.prev = 0;
}

uint32_t LoaderFindData(uint32_t address) {
  const LoadRequest& request = LoadRequestAt(address);
  for (int32_t i = 0; i < gLoader->handles.count; ++i) {
    const uint32_t candidate = gLoader->handles.records + static_cast<uint32_t>(i) * sizeof(LoadedData);
    const LoadedData& handle = LoadedDataAt(candidate);
    // Both key and path have to match: entries of one archive share the path, and files requested
    // by path share the key kLoaderByPath. Free handles have a count of -1 and are passed over.
    if (handle.count > 0 && handle.entry_key == request.file_id &&
        std::strncmp(handle.path, request.path, kLoaderPathChars) == 0) {
      return candidate;
    }
  }
  return 0;
}

uint32_t LoaderTakeHandle(uint32_t request) {
  LoadRequest& record = LoadRequestAt(request);
  uint32_t handle = record.handle.address();
  if (handle == kLoaderHandleWanted) handle = 0;
  // Cleared before the close, so that LoaderClose does not drop the reference that now passes to
  // the caller. The state is not looked at here; FileWordTakeHandle checks it first.
  if (handle != 0) record.handle = 0u;
  LoaderClose(request, 0);
  return handle;
}

void LoaderAdvance() {
  // The loop goes on past requests that settle at once, such as a shared file, an archive already
  // open or a file that does not open. Each of these has unlinked itself, so the head is a new
  // one. It stops as soon as a read or an archive open is under way.
  while (gLoader->head != 0 && LoadRequestAt(gLoader->head).state == kLoadQueued) {
    const uint32_t address = gLoader->head;
    LoadRequest& request = LoadRequestAt(address);
    if (request.type == kLoadArchiveOpen) {
      if (LoaderArchiveStartOpen(address)) continue;
      return;
    }
    if (request.handle != 0 && AttachHandle(address)) continue;
    const int32_t id = request.file_id;
    gLoader->current_file =
        id == kLoaderByPath ? MediaFsOpen(PathOf(address), 0) : MediaFsOpenEntry(id >> 16, id & 0xFFFF);
    if (gLoader->current_file == 0) {
      Fail(address, "the file does not open");
      continue;
    }
    request.sectors = MediaFsGetSectorCount(gLoader->current_file);
    // The size is counted in whole sectors, so total_bytes is the file's length rounded up unless
    // decompression replaces it later.
    request.total_bytes = request.sectors * kLoaderSectorBytes;
    if (request.data == 0) {
      const bool temporary = Decompresses(request);
      const uint32_t block = PoolBlock(static_cast<uint32_t>(request.total_bytes.Get()), temporary ? 1 : 0,
                                       temporary ? kTempBlockLine : kNormalBlockLine);
      if (block == 0) {  // tried again next frame
        MediaFsClose(gLoader->current_file);
        gLoader->current_file = 0;
        // The request stays queued at the head with its wish for a handle restored. Going on with
        // the loop here would retry the same head without end.
        DropHandle(request, kLoaderHandleWanted);
        return;
      }
      request.data = block;
    }
    SetData(request, request.data);
    ReadNextChunk(request);
    return;
  }
}

void LoaderService() {
  // The count is copied because CloseParkedSlot lowers it. With files in slots 0 and 3, closing
  // slot 0 would drop a live count to 1 and end the scan before slot 3.
  const int32_t parked = gLoader->parked_count;
  for (int32_t slot = 0, visited = 0; slot < kLoaderParkedSlots && visited < parked; ++slot) {
    if (gLoader->parked_files[slot] == 0) continue;
    ++visited;
    if (MediaFsIsBusy(gLoader->parked_files[slot]) == 0) CloseParkedSlot(slot);
  }
  const uint32_t address = gLoader->head;
  if (address == 0) return;
  LoadRequest& request = LoadRequestAt(address);
  if (request.state == kLoadQueued) return LoaderAdvance();
  // The mask drops the decompression flag, so that a request waiting for the worker is still
  // served.
  if ((request.state & 0xFFF) > kLoadDone) return;
  if (request.type == kLoadFile) {
    const uint32_t status = static_cast<uint32_t>(MediaFsGetStatus(gLoader->current_file));
    // The flag is kept across the poll. The file stays open during decompression, and its status
    // alone would make the request look finished.
    SetState(request, (request.state & kLoadDecompressing) | status);
  } else {
    request.state = static_cast<uint16_t>(MediaFsArchiveStatus(request.file_id));
  }
  if (request.type == kLoadFile && request.state == kLoadDone) {
    // A whole chunk is added even for a short last read, then cut back: 600 sectors count as 256,
    // 512, 768 and finally 600. While the decompression flag is set the state differs from
    // kLoadDone, so nothing is counted twice.
    request.bytes_done = request.bytes_done + kLoaderChunkBytes;
    if (request.bytes_done >= request.total_bytes) {
      request.bytes_done = request.total_bytes;
      if (!WholeFileRead(address)) return;
    }
  }
  if (request.state == (kLoadDone | kLoadDecompressing) && FinishDecompression(false)) {
    if (Worker().failed_jobs != request.failed_jobs_at_start) return Fail(address, "the compressed data is damaged");
    SetState(request, kLoadDone);
  }
  switch (request.state) {
    case kLoadBusy:
    case kLoadIssued:
    case kLoadDone | kLoadDecompressing:
      return;
    case kLoadDone:
      if (request.type == kLoadArchiveOpen) return LoaderArchiveFinishOpen(address);
      if (request.bytes_done < request.total_bytes) return ReadNextChunk(request);
      return Finish(address);
    default:
      if (request.type == kLoadFile) return Fail(address, "the read failed");
      // LoaderArchiveFailOpen supplies the reason that Fail logs, so it runs first. The report
      // comes last and reads the path, which Fail leaves in the record.
      Fail(address, LoaderArchiveFailOpen(address).c_str());
      return LoaderArchiveReportUnusable(address);
  }
}

void LoaderClose(uint32_t address, int32_t at_once) {
  LoadRequest& request = LoadRequestAt(address);
  // The worker may still be writing into the output buffer, which is freed further down, so the
  // wait has no limit. The file is still open in this state and is closed here.
  if (request.state & kLoadDecompressing) {
    FinishDecompression(true);
    MediaFsClose(gLoader->current_file);
    gLoader->current_file = 0;
    LoaderUnlink(address);
  }
  const uint16_t state = request.state;
  if (state == kLoadQueued || (state >= 4 && state <= 6)) {
    LoaderUnlink(address);
  } else if (state == kLoadBusy || state == kLoadIssued) {
    if (request.type == kLoadFile) {
      MediaFsStop(gLoader->current_file);
      // A file closed here leaves its buffer to LoaderFreeRequest. A busy one is parked with its
      // buffer, unless at_once is set.
      if (at_once != 0 || MediaFsIsBusy(gLoader->current_file) == 0)
        MediaFsClose(gLoader->current_file);
      else
        StopAndPark(request);
      gLoader->current_file = 0;
    }
    LoaderUnlink(address);
  }
  // A request in plain kLoadDone or kLoadFailed comes straight here, as it left the queue when it
  // reached that state.
  DropHandle(request, 0);
  LoaderFreeRequest(address);
}

void LoaderCloseAll(int32_t at_once) {
  for (int32_t i = 0; i < gLoader->requests.count; ++i) {
    const uint32_t address = gLoader->requests.records + static_cast<uint32_t>(i) * sizeof(LoadRequest);
    // This goes through the records and not the queue, so finished requests that nobody closed are
    // caught too. LoaderFreeRequest blanks the path, which marks a free record.
    if (LoadRequestAt(address).path[0] != '\0') LoaderClose(address, at_once);
  }
}

void LoaderReleaseData(uint32_t address) {
  LoadedData& handle = LoadedDataAt(address);
  // A free handle has a count of -1; giving it back again would put the same record on the free
  // stack twice.
  if (handle.count < 0) {
    qvr1::loader::Log().error("LoaderReleaseData: the handle of \"{}\" is already free", PathText(handle.path));
    return;
  }
  handle.count = handle.count - 1;
  if (handle.count <= 0) LoaderFreeHandle(address);
}

void LoaderFreeHandle(uint32_t address) {
  LoadedData& handle = LoadedDataAt(address);
  // Data read into a caller's destination is not owned and stays with the caller.
  if (handle.owns_buffer && handle.data != 0) PoolFree(handle.data);
  handle.path[0] = '\0';
  handle.data = 0;
  handle.state = 0;
  handle.count = -1;
  handle.owns_buffer = 1;
  GiveBack(gLoader->handles, address);
}

// Neighbours in the queue are not relinked here, so the record must be unlinked first, as
// LoaderClose does.
void LoaderFreeRequest(uint32_t address) {
  LoadRequest& request = LoadRequestAt(address);
  if (request.allocate && request.data != 0) PoolFree(request.data);
  request.path[0] = '\0';
  request.handle = 0;
  request.sectors = 0;
  request.data = 0;
  request.state = 0;
  request.next = 0;
  request.prev = 0;
  request.allocate = 1;
  GiveBack(gLoader->requests, address);
}

int32_t LoaderCloseParked(int32_t close_all) {
  if (close_all != 0) {
    for (int32_t slot = 0; slot < kLoaderParkedSlots; ++slot) {
      if (gLoader->parked_files[slot] != 0) CloseParkedSlot(slot);
    }
  }
  return gLoader->parked_count;
}

void LoaderReset(int32_t reset_archives) {
  // This comes first because closing a busy request may park its file, which the next loop then
  // waits for and closes.
  LoaderCloseAll(0);
  for (int32_t slot = 0; slot < kLoaderParkedSlots; ++slot) {
    if (gLoader->parked_files[slot] == 0) continue;
    WaitIdle(gLoader->parked_files[slot]);
    CloseParkedSlot(slot);
  }
  for (int32_t i = 0; i < gLoader->requests.count; ++i) {
    const uint32_t address = gLoader->requests.records + static_cast<uint32_t>(i) * sizeof(LoadRequest);
    LoadRequestAt(address) = LoadRequest{};
    LoadRequestAt(address).allocate = 1;
    // Entry i gets record i, so record 0 is handed out first again. Request and handle addresses
    // kept from before the reset are no longer valid.
    rex::Store<uint32_t>(gLoader->requests.free_stack + 4u * static_cast<uint32_t>(i), address);
  }
  for (int32_t i = 0; i < gLoader->handles.count; ++i) {
    const uint32_t address = gLoader->handles.records + static_cast<uint32_t>(i) * sizeof(LoadedData);
    LoadedDataAt(address) = LoadedData{};
    LoadedDataAt(address).owns_buffer = 1;
    LoadedDataAt(address).count = -1;
    rex::Store<uint32_t>(gLoader->handles.free_stack + 4u * static_cast<uint32_t>(i), address);
  }
  gLoader->requests.taken = 0;
  gLoader->handles.taken = 0;
  gLoader->head = 0;
  gLoader->tail = 0;
  gLoader->mode_word = 0;
  gLoader->priority_insert = 0;
  gLoader->parked_count = 0;
  if (reset_archives == 0) return;
  for (int32_t slot = 0; slot < gLoader->archive_count; ++slot) {
    ArchiveEntry& entry = *LoaderArchiveSlot(slot);
    entry.flags = 0;
    entry.open_name[0] = '\0';
    entry.path[0] = '\0';
  }
}

REX_FUNC(LoaderRequestByName);
REX_FUNC(LoaderRequest);
REX_FUNC(LoaderAdvance);
REX_FUNC(LoaderClose);
REX_FUNC(LoaderCloseAll);
REX_FUNC(LoaderReleaseData);
REX_FUNC(LoaderFreeHandle);
REX_FUNC(LoaderFreeRequest);
REX_FUNC(LoaderUnlink);
REX_FUNC(LoaderFindData);
REX_FUNC(LoaderTakeHandle);
REX_FUNC(LoaderReset);
REX_FUNC(LoaderCloseParked);
