// The resource loader over a temporary host folder: a guest heap and the game
// pool, the loader started over the folder (mounted as "hdd:") with eight
// requests, eight handles and 64 entries an archive unless the suite asks for
// more, the decompression worker, and helpers that run the loader's frames and open AFS archives
// written into the folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/render/work/system_work.h"
#include "rex/filesystem/virtual_file_system.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace qvr1::testing {

class LoaderRig {
 public:
  // Call from the fixture's SetUp, after GuestTest::SetUp, and Stop from its
  // TearDown. With `own_memory` false the loader runs in the suite's own global
  // heap, game pool and system work block, which are left to the suite.
  void Start(uint32_t requests = 8, uint32_t handles = 8, int32_t archive_entries = 64, bool own_memory = true);
  void Stop();

  const std::filesystem::path& folder() const { return folder_.path(); }
  // One frame of the media library and the loader.
  static void Frame();
  // Writes the archive into the folder and opens it in the slot.
  void OpenArchive(int32_t slot, const std::string& name, const std::vector<std::vector<uint8_t>>& entries);
  // True while the request is in the loader's pending list.
  static bool Queued(uint32_t request);
  // Runs frames until the request leaves the queue; the frames it took.
  static int FramesUntilOut(uint32_t request);

 private:
  ScopedTempDir folder_;
  rex::filesystem::VirtualFileSystem vfs_;
  uint32_t heap_ = 0, worker_ = 0;
  bool own_memory_ = true;
  GuestBuffer work_{sizeof(SystemWork)};
  GuestBuffer config_{8}, root_{"hdd:\\"}, data_root_{""}, limits_{12};
};

}  // namespace qvr1::testing
