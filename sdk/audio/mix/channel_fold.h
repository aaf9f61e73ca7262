// How the channels of one layout are carried onto another, in the speaker
// order front left, front right, centre, low frequency, side left, side right
// (the first n of them for n channels): a matrix given for one destination
// layout reaches a voice of another through it, and a mastering voice reaches
// the desktop's stereo output through it.
#pragma once

#include <array>
#include <cstdint>

namespace sdk::audio::mix {

inline constexpr uint32_t kMaxChannels = 6;
// The weight of the centre and the side channels in a fold to stereo.
inline constexpr float kFoldSideWeight = 0.70710678f;

// Row d, column s: the share of channel s of `from` channels in channel d of
// `to` channels (1 to kMaxChannels each). Equal layouts give the identity; one
// channel goes to both fronts at full level; fewer channels keep their places;
// to stereo, the centre and the sides join the fronts at kFoldSideWeight and
// the low-frequency channel is dropped; to one channel, the stereo fold's two
// channels are averaged; the channels past a layout of 3 to 5 join its fronts
// as in the fold to stereo.
std::array<float, kMaxChannels * kMaxChannels> FoldMatrix(uint32_t from, uint32_t to);

}  // namespace sdk::audio::mix
