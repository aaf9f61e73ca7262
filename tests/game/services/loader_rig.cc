/*
 * Brings the resource loader up for a test and takes it down again. Start builds from the bottom:
 * the mounted folder, a guest heap and game pool when the rig owns its memory, the loader, then
 * the decompression worker. Stop resets the loader first and gives the memory back last. Between
 * the two, a suite opens archives, queues requests and runs frames, each of which serves the media
 * library and then the loader, until the loader's own list shows that a request has left.
 */
#include "tests/game/services/loader_rig.h"

#include <gtest/gtest.h>

#include "game/core/memory/mem_heap.h"
#include "game/platform/decompress/decompress_worker.h"
#include "game/render/resources/pool.h"
#include "game/services/loader/loader.h"
#include "game/services/loader/loader_archives.h"
#include "game/services/loader/loader_services.h"
#include "media/server/media_server.h"
#include "sdk/crt/allocation.h"
#include "sdk/sys/files.h"
#include "sdk/sys/memory.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/guest/drive_until.h"
#include "tests/support/guest/host_folder_mount.h"

namespace qvr1::testing {

namespace {
constexpr uint32_t kHeapBytes = 16 << 20;
constexpr uint32_t kPoolBytes = 8 << 20;
}  // namespace

void LoaderRig::Start(uint32_t requests, uint32_t handles, int32_t archive_entries, bool own_memory) {
  ASSERT_TRUE(AttachHostFolder(vfs_, folder_.path(), false));
  own_memory_ = own_memory;
  if (own_memory_) {
    *gSystemWork = work_;  // the pool looks up the blocks it frees in the system work block's lists
    heap_ = sdk::sys::SysVirtualAlloc(0, kHeapBytes, 0, 0);
    MemHeapConstruct(gGlobalHeap.address());
    MemGlobalHeapCreate(heap_, kHeapBytes, 0);
    PoolCreate(kPoolBytes);
  }
  rex::Store<uint32_t>(config_ + 4, root_);
  // One limit for each of the loader's three slots, all with the same number of entries.
  rex::Store<int32_t>(limits_, archive_entries);
  rex::Store<int32_t>(limits_ + 4, archive_entries);
  rex::Store<int32_t>(limits_ + 8, archive_entries);
  LoaderInit(0, config_, 1, data_root_, requests, handles, 3, limits_);
  worker_ = MemAlloc(sizeof(DecompressWorker));
  DecompressWorkerInit(worker_);
  DecompressWorkerCreate(worker_);
  gLoader->decompress_worker = worker_;
  LoaderSetCompressedMode(1);
}

void LoaderRig::Stop() {
  // The reset runs while the worker, the pool and the heap still exist, since the loader's blocks
  // live in them.
  LoaderReset(1);
  DecompressWorkerDestroy(worker_);
  LoaderShutdown();
  sdk::sys::AttachFileSystem(nullptr);
  if (!own_memory_) return;
  sdk::crt::free(gPoolState->buffer);
  sdk::sys::SysVirtualFree(heap_, 0, 0);
  *gSystemWork = 0;
}

void LoaderRig::Frame() {
  MediaServerExec();
  LoaderService();
}

void LoaderRig::OpenArchive(int32_t slot, const std::string& name, const std::vector<std::vector<uint8_t>>& entries) {
  WriteAfsArchive(folder_.path() / name, entries);
  const uint32_t request = LoaderOpenArchive(slot, GuestBuffer("dvd:" + name), 1);
  ASSERT_NE(request, kLoaderNoRecord);
  // An accepted request does not mean an open archive, so frames run until the slot's state is 0.
  DriveUntil([] { Frame(); }, [&] { return LoaderArchiveState(slot, 0) == 0; }, "the archive's opening");
}

bool LoaderRig::Queued(uint32_t request) {
  // The list is linked by guest addresses and ends at 0. Failed requests leave it as well as done
  // ones, so being out of the list says nothing about success.
  for (uint32_t at = gLoader->head; at != 0; at = LoadRequestAt(at).next) {
    if (at == request) return true;
  }
  return false;
}

int LoaderRig::FramesUntilOut(uint32_t request) {
  int frames = 0;
  DriveUntil(
      [&] {
        Frame();
        ++frames;
      },
      [&] { return !Queued(request); }, "the loader");
  return frames;
}

}  // namespace qvr1::testing
