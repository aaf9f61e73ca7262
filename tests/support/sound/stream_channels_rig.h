// The streamed-sound channels for the tests of the areas that play streams:
// the channels made over real media players (the loader rig's media library,
// without an audio engine, so each player's voice is clock-driven) and
// archive 1 opened with one-sector entries, so that a play starts its
// channel's player on an entry. A test reads what a stream call did from the
// channels: the entry a channel's player was started on, whether its output is
// paused, the volume the channel holds. The entries hold no sound: a test that
// runs the media server's passes sees the started players fail.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/game/services/loader_rig.h"

namespace qvr1::testing {

class StreamChannelsRig {
 public:
  // The archive entries the rig's archive 1 holds unless a suite asks for fewer; the loader rig must be started
  // with at least as many.
  static constexpr int32_t kEntries = 1024;
  // The channels the game makes.
  static constexpr int32_t kChannels = 4;

  // Makes `channels` channels of two-channel players and opens archive 1 with `entries` entries through the
  // started loader rig, unless it is open (a suite may make the channels again) or `entries` is 0 (a suite that
  // plays no stream).
  explicit StreamChannelsRig(LoaderRig& loader, int32_t channels = kChannels, int32_t entries = kEntries);
  ~StreamChannelsRig();
  StreamChannelsRig(const StreamChannelsRig&) = delete;
  StreamChannelsRig& operator=(const StreamChannelsRig&) = delete;

  // The archive entry the channel's player was started on, or -1 while it is idle or plays another source.
  static int32_t Entry(int32_t channel);
  // Each channel's entry, channel 0 first.
  std::vector<int32_t> Entries() const;
  // Whether the channel's output is paused.
  static bool Paused(int32_t channel);
  // Each channel's pause, channel 0 first (1 paused).
  std::vector<int> Pauses() const;
  // The volume the channel was last given.
  static float Volume(int32_t channel);
  // Each channel's volume, channel 0 first.
  std::vector<float> Volumes() const;
  // Sets the status the channel's player reports (a stream at its end, say) without running the server.
  static void SetStatus(int32_t channel, uint8_t status);

 private:
  int32_t channels_;
};

}  // namespace qvr1::testing
