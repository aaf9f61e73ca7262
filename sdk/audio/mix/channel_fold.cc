/*
 * Builds the gain table between two channel layouts one source channel at a time: a channel keeps
 * its place or is shared between the fronts.
 */
#include "sdk/audio/mix/channel_fold.h"

namespace sdk::audio::mix {
namespace {

enum Speaker : uint32_t { kFrontLeft, kFrontRight, kCentre, kLowFrequency, kSideLeft, kSideRight };

// The share of speaker s in the left and right fronts of a fold.
std::array<float, 2> FrontShares(uint32_t speaker) {
  switch (speaker) {
    case kFrontLeft:
      return {1.0f, 0.0f};
    case kFrontRight:
      return {0.0f, 1.0f};
    case kCentre:
      return {kFoldSideWeight, kFoldSideWeight};
    case kSideLeft:
      return {kFoldSideWeight, 0.0f};
    case kSideRight:
      return {0.0f, kFoldSideWeight};
    default:
      return {0.0f, 0.0f};
  }
}

}  // namespace

std::array<float, kMaxChannels * kMaxChannels> FoldMatrix(uint32_t from, uint32_t to) {
  std::array<float, kMaxChannels * kMaxChannels> fold{};
  // Rows are `from` entries long, not kMaxChannels, and callers must index the same way: from 6 to
  // 2, at(1, 2) is entry 8.
  const auto at = [&](uint32_t d, uint32_t s) -> float& { return fold[d * from + s]; };
  if (from == to) {
    for (uint32_t c = 0; c < from; ++c) at(c, c) = 1.0f;
  } else if (from == 1) {
    for (uint32_t d = 0; d < 2; ++d) at(d, 0) = 1.0f;
  } else if (to == 1) {
    for (uint32_t s = 0; s < from; ++s) {
      const auto [left, right] = FrontShares(s);
      // Front left gets 0.5, the centre about 0.707.
      at(0, s) = 0.5f * (left + right);
    }
  } else {
    for (uint32_t s = 0; s < from; ++s) {
      if (s < to) {
        at(s, s) = 1.0f;
        continue;
      }
      // `to` is at least 2 here, so both front rows exist.
      const auto [left, right] = FrontShares(s);
      at(kFrontLeft, s) = left;
      at(kFrontRight, s) = right;
    }
  }
  return fold;
}

}  // namespace sdk::audio::mix
