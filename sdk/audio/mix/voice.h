// One voice of an engine as the mixer keeps it: its kind, its input layout,
// volume, effect chain and sends (the destination, the matrix onto the
// destination's channels, the output filter), and for a source voice its
// playback.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "sdk/audio/mix/channel_fold.h"
#include "sdk/audio/mix/effect_chain.h"
#include "sdk/audio/mix/send_filter.h"
#include "sdk/audio/mix/source_playback.h"

namespace sdk::audio::mix {

enum class VoiceKind { kSource, kSubmix, kMastering };

struct Voice;

struct Send {
  Voice* destination = nullptr;  // null: the send names no voice and carries nothing
  bool use_filter = false;
  // Row d, column s: channel s of the voice into channel d of the destination.
  std::array<float, kMaxChannels * kMaxChannels> matrix{};
  SendFilter filter;
};

struct Voice {
  VoiceKind kind = VoiceKind::kSource;
  uint32_t address = 0;  // the guest voice record
  uint32_t flags = 0;
  uint32_t channels = 0;
  uint32_t rate = 0;
  uint32_t stage = 0;  // submix voices: processed in rising stage order
  float volume = 1.0f;
  std::vector<Send> sends;
  EffectChain chain;
  std::vector<float> input;  // submix and mastering voices: the block their senders add to
  std::unique_ptr<SourcePlayback> source;

  // The send to `destination`, or null.
  Send* SendTo(const Voice* destination);
  // Sets a send's matrix from one given for `destination_channels` channels
  // (folded onto the destination's layout when they differ).
  void SetMatrix(Send& send, std::span<const float> matrix, uint32_t destination_channels) const;
  // Adds one processed block to every destination, through each send's
  // filter and matrix, at the voice's volume times `gain`.
  void Deliver(std::span<const float> block, float gain);
};

}  // namespace sdk::audio::mix
