// A fixture for the stream players: the media library started with the
// server levels run by the test (no server threads), with the audio engine
// stand-in or with no engine (clock-driven voices); players on work areas the
// fixture keeps; and a recorder that takes the place of a player's source
// voice for submitting buffers, reporting its queue and setting its frequency
// ratio, so the samples the output voice hands on are seen exactly and the
// queue drains as soon as buffers are submitted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/media/media_library_fixture.h"

namespace qvr1::testing {

// What the recorded source voices were given.
struct RecordedOutput {
  std::vector<int16_t> frames;  // stereo frames, left then right
  std::vector<float> ratios;    // frequency ratios, in order
  uint32_t end_of_stream_buffers = 0;
};
RecordedOutput& Recorded();

class PlayerTest : public MediaLibraryTest {
 protected:
  void TearDown() override;

  // MediaInit, the server without threads, the audio output (the engine
  // stand-in with a mastering voice of `mastering_channels`, or none) and the stream layer.
  void StartUp(bool with_engine, uint32_t mastering_channels = 2);
  void ShutDown();

  // A player of `channels` on a work area with `input_sectors` of input ring.
  uint32_t NewPlayer(int32_t channels, int32_t input_sectors = 32);
  // Work area bytes a player of `channels` needs for `input_sectors`.
  static int32_t WorkAreaSize(int32_t channels, int32_t input_sectors);
  // A copy of the bytes in guest memory, kept until the end of the test.
  uint32_t GuestCopy(const std::string& bytes);
  // Makes the player's source voice the recorder's (needs the engine).
  void RecordOutput(uint32_t player);
  // Whether the player has its source voice on the engine yet (what RecordOutput needs).
  static bool HasSourceVoice(uint32_t player);

  // Runs server passes until the status is 5 or 6; the statuses seen, each once in order.
  std::vector<uint32_t> PlayToEnd(uint32_t player);

  std::vector<std::unique_ptr<GuestBuffer>> blocks_;
  uint32_t engine_ = 0;
  bool started_ = false;
  GuestBuffer config_{8}, root_{"hdd:\\"};
};

}  // namespace qvr1::testing
