/*
 * Carries a voice's finished block into the input blocks of the voices it sends to. SetMatrix
 * prepares a send's gains in the destination's own layout; Deliver filters the block where needed,
 * scales those gains by the volume and has Mix add the result. Since mixing adds, a destination's
 * input must be cleared before its first sender of a block and read after its last.
 */
#include "sdk/audio/mix/voice.h"

#include <algorithm>
#include <optional>

namespace sdk::audio::mix {
namespace {

// Adds block x gains (rows d, columns s) into the destination block, frame by frame.
template <uint32_t kSource, uint32_t kDestination>
void MixFixed(const float* __restrict block, const float* __restrict gains, float* __restrict destination) {
  // The block and the destination must not overlap, as __restrict promises the compiler. Constant
  // channel counts let it unroll the inner loops.
  for (uint32_t i = 0; i < kBlockFrames; ++i) {
    for (uint32_t d = 0; d < kDestination; ++d) {
      float sum = gains[d * kSource] * block[i * kSource];
      for (uint32_t s = 1; s < kSource; ++s) sum += gains[d * kSource + s] * block[i * kSource + s];
      destination[i * kDestination + d] += sum;
    }
  }
}

void Mix(const float* block, uint32_t source, const float* gains, float* destination, uint32_t channels) {
  // Mono and stereo shapes get loops of fixed size; the general loop below computes the same sums.
  if (source == 1 && channels == 2) return MixFixed<1, 2>(block, gains, destination);
  if (source == 2 && channels == 2) return MixFixed<2, 2>(block, gains, destination);
  if (source == 1 && channels == 1) return MixFixed<1, 1>(block, gains, destination);
  for (uint32_t i = 0; i < kBlockFrames; ++i) {
    for (uint32_t d = 0; d < channels; ++d) {
      float sum = gains[d * source] * block[i * source];
      for (uint32_t s = 1; s < source; ++s) sum += gains[d * source + s] * block[i * source + s];
      destination[i * channels + d] += sum;
    }
  }
}

}  // namespace

Send* Voice::SendTo(const Voice* destination) {
  for (Send& send : sends) {
    // A null destination finds nothing, although unused sends hold null too.
    if (send.destination == destination && destination != nullptr) return &send;
  }
  return nullptr;
}

void Voice::SetMatrix(Send& send, std::span<const float> matrix, uint32_t destination_channels) const {
  if (send.destination == nullptr) return;
  const uint32_t to = send.destination->channels;
  const auto fold = FoldMatrix(destination_channels, to);
  send.matrix.fill(0.0f);
  for (uint32_t d = 0; d < to; ++d) {
    for (uint32_t s = 0; s < channels; ++s) {
      // Matrix product, fold times matrix: levels given for 6 channels reach a stereo destination
      // through a 2 x 6 fold. Rows are packed `channels` apart, not kMaxChannels, and Deliver
      // reads them the same way.
      float sum = 0.0f;
      for (uint32_t k = 0; k < destination_channels; ++k)
        sum += fold[d * destination_channels + k] * matrix[k * channels + s];
      send.matrix[d * channels + s] = sum;
    }
  }
}

void Voice::Deliver(std::span<const float> block, float gain) {
  std::array<float, kMaxChannels * kMaxChannels> gains;
  thread_local std::vector<float> filtered;
  // Sends whose filters are alike (setting and state) share one filtered
  // block: the library filters both sends of a voice the same way.
  std::optional<SendFilter> before, after;  // the filter that made `filtered`, before and after
  for (Send& send : sends) {
    if (send.destination == nullptr) continue;
    const float* samples = block.data();
    if (send.use_filter && !send.filter.Open()) {
      // The copied filter brings its state after the block along, as if this send had done the
      // filtering itself. Only the latest filtered block is kept, so for filters A, B, A the third
      // is computed again.
      if (before && *before == send.filter) {
        send.filter = *after;
      } else {
        before = send.filter;
        filtered.assign(block.begin(), block.end());
        send.filter.Process(filtered.data(), kBlockFrames, channels);
        after = send.filter;
      }
      samples = filtered.data();
    }
    const uint32_t to = send.destination->channels;
    // Volume and gain go into the matrix once per block, which spares a multiplication per sample.
    for (uint32_t k = 0; k < to * channels; ++k) gains[k] = send.matrix[k] * volume * gain;
    Mix(samples, channels, gains.data(), send.destination->input.data(), to);
  }
}

}  // namespace sdk::audio::mix
