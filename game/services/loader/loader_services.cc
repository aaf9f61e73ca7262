/*
 * Builds and tears down the loader's state in guest memory, which gLoader holds. Start-up brings
 * up the media library, the media server and audio before allocating the request pool, data pool
 * and archive slots, then starts the media streams. Shutdown stops the streams and audio before it
 * frees those blocks, and closes the media library last.
 */
#include "game/services/loader/loader_services.h"

#include <algorithm>

#include "game/core/memory/mem_heap.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/system/system_object.h"
#include "game/services/audio/audio_engine.h"
#include "game/services/loader/loader.h"
#include "game/services/loader/loader_archives.h"
#include "media/init/media_init.h"
#include "media/server/media_server.h"
#include "rex/base/fatal.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(uint8_t, gLoaderCompressedMode);

namespace {

constexpr uint32_t kHeapAlignment = 16;

// Running out of room is fatal, so callers use the address without testing for 0. The zero fill
// gives new records, stacks and archive slots their starting contents.
uint32_t HeapBlock(uint32_t size) {
  const uint32_t block = MemHeapAlloc(gGlobalHeap.address(), size, kHeapAlignment);
  if (block == 0) rex::Fatal("LoaderInit: the system heap has no room for {} bytes", size);
  std::fill_n(rex::GuestPtr<uint8_t>(block), size, 0);
  return block;
}

// A count of 0 becomes 1, so neither block is ever requested with zero bytes. The free stack takes
// one 4-byte word per record.
void MakePool(LoaderPool& pool, uint32_t count, uint32_t record_size) {
  pool.count = static_cast<int32_t>(std::max<uint32_t>(count, 1));
  pool.records = HeapBlock(static_cast<uint32_t>(pool.count.Get()) * record_size);
  pool.free_stack = HeapBlock(static_cast<uint32_t>(pool.count.Get()) * 4u);
  pool.taken = 0;
}

void FreePool(LoaderPool& pool) {
  MemHeapFree(pool.free_stack);
  MemHeapFree(pool.records);
  // Clearing the pool drops the addresses of the blocks just freed.
  pool = LoaderPool{};
}

void MakeArchiveTable(uint32_t count, uint32_t limits) {
  gLoader->archive_count = static_cast<int32_t>(std::max<uint32_t>(count, 1));
  const uint32_t slots = static_cast<uint32_t>(gLoader->archive_count.Get());
  gLoader->archives = HeapBlock(slots * sizeof(ArchiveEntry));
  gLoader->archive_directory_bytes = HeapBlock(slots * 4u);
  for (uint32_t slot = 0; slot < slots; ++slot) {
    // With a count of 0 one slot still exists, but the limits array is neither read nor written,
    // so its address is not used.
    int32_t entries = slot < count ? rex::Load<int32_t>(limits + slot * 4u) : 1;
    if (entries < 1) entries = 1;
    if (slot < count) rex::Store<int32_t>(limits + slot * 4u, entries);
    // Two bytes per entry, cut to a multiple of 4: a limit of 1000 gives (1000 + 142) * 2 = 2284
    // bytes. The size is stored per slot beside the directory.
    const uint32_t bytes = static_cast<uint32_t>((entries + kArchiveDirectoryFixedEntries) * 2) & ~3u;
    LoaderArchiveSlot(static_cast<int32_t>(slot))->directory = HeapBlock(bytes);
    rex::Store<uint32_t>(gLoader->archive_directory_bytes + slot * 4u, bytes);
  }
}

// Computes the guest address of the worker inside the renderer object. LoaderInit stores it once,
// so the renderer must exist by then or the loader keeps 0.
uint32_t RendererWorker() {
  const uint32_t renderer = gSystem->renderer.object;
  return renderer == 0 ? 0 : renderer + offsetof(Renderer, decompress_worker);
}

}  // namespace

void LoaderSetCompressedMode(uint32_t on) { *gLoaderCompressedMode = on != 0 ? 1 : 0; }

void LoaderInit(int32_t /*argc*/, uint32_t argv, uint32_t mode, uint32_t root, uint32_t request_count,
                uint32_t data_count, uint32_t archive_count, uint32_t archive_limits) {
  MediaInit(argv);
  // Only the address is kept and the path code reads the string through it later, so the root
  // string must outlive the loader's use.
  gLoader->data_root = root;
  gLoader->stored_word = mode;
  gLoader->dir_scan = MediaDirScanInit(root, 0, 0, 0);
  MediaServerInit(0, 0);
  AudioEngineStart();
  MakePool(gLoader->requests, request_count, sizeof(LoadRequest));
  MakePool(gLoader->handles, data_count, sizeof(LoadedData));
  MakeArchiveTable(archive_count, archive_limits);
  MediaStreamInit();
  gLoader->decompress_worker = RendererWorker();
  LoaderReset(0);
  gLoader->parked_count = 0;
  std::fill(std::begin(gLoader->parked_files), std::end(gLoader->parked_files), 0u);
  std::fill(std::begin(gLoader->parked_buffers), std::end(gLoader->parked_buffers), 0u);
}

void LoaderShutdown() {
  MediaStreamFinish();
  AudioEngineStop();
  // Directory addresses live in the slot table, so they are freed before the table, and while
  // archive_count still bounds the loop.
  for (int32_t slot = 0; slot < gLoader->archive_count; ++slot) MemHeapFree(LoaderArchiveSlot(slot)->directory);
  MemHeapFree(gLoader->archive_directory_bytes);
  MemHeapFree(gLoader->archives);
  gLoader->archives = 0;
  gLoader->archive_count = 0;
  FreePool(gLoader->handles);
  FreePool(gLoader->requests);
  MediaDirScanFinish(gLoader->dir_scan);
  gLoader->dir_scan = 0;
  MediaServerFinish();
  MediaFinish();
}

REX_FUNC(LoaderSetCompressedMode);
REX_FUNC(LoaderInit);
REX_FUNC(LoaderService);
REX_FUNC(LoaderShutdown);
