// A motion bank as an archive stores it ("ENR"): named tracks, each clip a
// length in frames and, for every track, a two-key rotation track (a turn
// about y from rest) and a two-key translation track, from the clip's first
// frame to its last. The fighters' banks and the controller page's motions
// of the test game data are such banks.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qvr1::testing {

// One track's keys in a clip: at rest on the first frame, the turn and the place `to` on the last.
struct BankTrackKeys {
  int16_t turn = 0;  // about y at the last frame, in angle units
  std::array<float, 3> from{};
  std::array<float, 3> to{};
};

struct BankClipPlan {
  int32_t frames;
  std::vector<BankTrackKeys> tracks;  // one per track of the bank
};

std::vector<uint8_t> MotionBankFile(std::span<const std::string_view> tracks, std::span<const BankClipPlan> clips);

}  // namespace qvr1::testing
