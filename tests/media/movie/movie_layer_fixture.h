// A fixture for the movie layer: the media library started with the server
// levels run by the test, the movie layer started over it, and consumers in
// place of the video and audio sets (2 and 3) that drain their input slots
// each pass into host copies, with the stamps queued for the video bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/media/player_fixture.h"

namespace qvr1::testing {

struct ConsumedSlot {
  std::string bytes;
  std::vector<int64_t> stamps;  // the video slot's queued stamps, in order
};
// What the consumers drained, by slot (1 video, 2 audio).
ConsumedSlot& Consumed(int32_t slot);

class MovieLayerTest : public PlayerTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Installs the consumers as sets 2 and/or 3 for movies opened from now on (the other set keeps its table).
  void UseConsumers(bool video, bool audio);
  // Opens a movie over `stream`; 0 when refused. `object()` is then its movie object.
  uint32_t Open(const std::string& stream);
  // Runs server passes until set 1 (the analysis) has ended.
  void AnalyseToEnd();
  uint32_t object() const { return object_; }

  bool with_engine_ = false;  // set before SetUp: the voices play through the audio engine stand-in
  uint32_t handle_ = 0;
  uint32_t object_ = 0;
  std::unique_ptr<GuestBuffer> area_;
  std::unique_ptr<GuestBuffer> stream_;
  GuestBuffer tables_{2 * 13 * 4};
};

}  // namespace qvr1::testing
