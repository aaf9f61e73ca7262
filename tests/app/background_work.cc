#include "tests/app/background_work.h"

#include <thread>

#include "game/platform/decompress/decompress_worker.h"
#include "game/render/resources/loader_records.h"
#include "game/sound/stream/stream_state.h"
#include "media/file_handle/fs_handle.h"
#include "media/os/player_lock.h"
#include "media/player/player_handle.h"
#include "media/read_stream/media_stream.h"

namespace qvr1::testing {
namespace {

using Clock = std::chrono::steady_clock;

bool TransferRunning() {
  media::PlayerLockScope hold;
  for (const MediaFsHandle& handle : gMediaFsHandles->handles) {
    if (handle.in_use != 0 && handle.status == kMediaFsStatusRunning) return true;
  }
  return false;
}

// A handle's file is opened on the media server's threads while the handle's own status is still idle: the open
// is under way while its stream has an open pending (not yet ready, still busy).
bool OpenRunning() {
  media::PlayerLockScope hold;
  for (const MediaFsHandle& handle : gMediaFsHandles->handles) {
    if (handle.in_use != 0 && handle.stream != 0 && MediaStreamTestReady(handle.stream) == 0 &&
        MediaStreamTestBusy(handle.stream) == 1)
      return true;
  }
  return false;
}

// The worker's done event is reset by hand: waiting on it takes nothing from the loader's own wait.
bool DecompressionRunning(uint32_t milliseconds) {
  const uint32_t worker = gLoader->decompress_worker;
  return worker != 0 && DecompressWorkerWait(worker, milliseconds) == 0;
}

bool StreamStarting() {
  for (int32_t channel = 0; channel < stream::ChannelCount(); ++channel) {
    const uint32_t status = MediaPlayerGetStatus(stream::ChannelAt(channel).player);
    if (status == kMediaPlayerStarting || status == kMediaPlayerPrebuffering) return true;
  }
  return false;
}

std::string StillRunning() {
  std::string running;
  const auto add = [&](bool runs, const char* what) {
    if (!runs) return;
    if (!running.empty()) running += ", ";
    running += what;
  };
  add(OpenRunning(), "a file's open");
  add(TransferRunning(), "a file transfer");
  add(DecompressionRunning(0), "a decompression");
  add(StreamStarting(), "a stream's start");
  return running;
}

}  // namespace

std::string WaitForBackgroundWork(std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  DecompressionRunning(static_cast<uint32_t>(limit.count()));
  // The transfers and the players have no event to wait on: their states are
  // looked at every millisecond.
  for (;;) {
    std::string running = StillRunning();
    if (running.empty() || Clock::now() > deadline) return running;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace qvr1::testing
