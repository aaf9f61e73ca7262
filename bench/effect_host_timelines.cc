/*
 * Keeps constant tables of bursts and firings for eight timelines and finds a timeline's firings
 * by the guest address of its node function. The tables build on each other: a burst array names
 * spawners and counts, a firing array adds a period and a number of places and points at a burst
 * array, and the lookup pairs each firing array with an address. Spans link these levels without
 * copying, which works because the arrays are constants at namespace scope and outlive every
 * caller. Nothing here changes after the lookup table is first built.
 */
#include "bench/effect_host_timelines.h"

#include <array>
#include <utility>

#include "game/battle/effect_types/timelines_ab.h"
#include "game/battle/effect_types/timelines_cde.h"
#include "game/battle/effect_types/timelines_gop.h"
#include "rex/cpu/guest_call.h"

namespace qvr1::bench {

namespace {

using S = TimelineSpawner;

// The array sizes are written out by hand: a burst too many fails to compile, but one too few
// leaves a zeroed entry at the end, so change the size together with the list.
constexpr std::array<EffectHostBurst, 5> kHostBurstsA = {
    {{S::kModels, 1}, {S::kStreaks, 4}, {S::kSprites, 1}, {S::kSprites, 1}, {S::kSprites, 2}}};
constexpr std::array<EffectHostBurst, 6> kHostBurstsB = {
    {{S::kSprites, 1}, {S::kSprites, 3}, {S::kSprites, 3}, {S::kSprites, 1}, {S::kStreaks, 4}, {S::kStreaks, 2}}};
constexpr std::array<EffectHostBurst, 7> kHostBurstsC = {{{S::kSprites, 1},
                                                          {S::kSprites, 3},
                                                          {S::kSprites, 3},
                                                          {S::kSprites, 1},
                                                          {S::kSprites, 1},
                                                          {S::kModels, 2},
                                                          {S::kStreaks, 8}}};
// The three entries are equal but not redundant: each is a burst with a count of its own, so
// merging them would change how many random counts a firing takes.
constexpr std::array<EffectHostBurst, 3> kHostBurstsDStreaks = {
    {{S::kStreaks, kTlCountOneToThree}, {S::kStreaks, kTlCountOneToThree}, {S::kStreaks, kTlCountOneToThree}}};
constexpr std::array<EffectHostBurst, 4> kHostBurstsDSprites = {
    {{S::kSprites, 1}, {S::kSprites, 3}, {S::kSprites, 1}, {S::kSprites, 1}}};
constexpr std::array<EffectHostBurst, 6> kHostBurstsE = {
    {{S::kModels, 4}, {S::kModels, 4}, {S::kSprites, 1}, {S::kSprites, 1}, {S::kSprites, 1}, {S::kSprites, 4}}};
constexpr std::array<EffectHostBurst, 8> kHostBurstsG = {{{S::kModels, 2},
                                                          {S::kStreaks, 4},
                                                          {S::kStreaks, 2},
                                                          {S::kSpinStreaks, 6},
                                                          {S::kSprites, 1},
                                                          {S::kSprites, 1},
                                                          {S::kSprites, 4},
                                                          {S::kSprites, 1}}};
constexpr std::array<EffectHostBurst, 4> kHostBurstsO = {
    {{S::kSprites, 6}, {S::kSprites, 2}, {S::kSprites, 4}, {S::kStreaks, 6}}};
constexpr std::array<EffectHostBurst, 2> kHostBurstsP = {{{S::kSprites, 4}, {S::kStreaks, 4}}};

constexpr std::array<EffectHostFiring, 1> kHostFiringsA = {{{4, 1, kHostBurstsA}}};
constexpr std::array<EffectHostFiring, 1> kHostFiringsB = {{{5, 1, kHostBurstsB}}};
// C spawns each burst at reference points 15 and 14.
constexpr std::array<EffectHostFiring, 1> kHostFiringsC = {{{6, 2, kHostBurstsC}}};
// Two firings with separate periods: frames 3, 6 and 9 match only the sprites, 5 and 10 only the
// streaks, and 15 matches both, with the streaks listed first.
constexpr std::array<EffectHostFiring, 2> kHostFiringsD = {{{5, 1, kHostBurstsDStreaks}, {3, 1, kHostBurstsDSprites}}};
constexpr std::array<EffectHostFiring, 1> kHostFiringsE = {{{5, 1, kHostBurstsE}}};
constexpr std::array<EffectHostFiring, 1> kHostFiringsG = {{{4, 1, kHostBurstsG}}};
constexpr std::array<EffectHostFiring, 1> kHostFiringsO = {{{2, 1, kHostBurstsO}}};
constexpr std::array<EffectHostFiring, 1> kHostFiringsP = {{{4, 1, kHostBurstsP}}};

}  // namespace

std::span<const EffectHostFiring> EffectHostTimelineFirings(uint32_t update) {
  // Built on the first call, since the guest addresses are looked up at run time; later calls
  // reuse it.
  static const std::array<std::pair<uint32_t, std::span<const EffectHostFiring>>, 8> kTimelines = {{
      {rex::GuestAddressOfFunction<&FxTimelineA>(), kHostFiringsA},
      {rex::GuestAddressOfFunction<&FxTimelineB>(), kHostFiringsB},
      {rex::GuestAddressOfFunction<&FxTimelineC>(), kHostFiringsC},
      {rex::GuestAddressOfFunction<&FxTimelineD>(), kHostFiringsD},
      {rex::GuestAddressOfFunction<&FxTimelineE>(), kHostFiringsE},
      {rex::GuestAddressOfFunction<&FxTimelineG>(), kHostFiringsG},
      {rex::GuestAddressOfFunction<&FxTimelineO>(), kHostFiringsO},
      {rex::GuestAddressOfFunction<&FxTimelineP>(), kHostFiringsP},
  }};
  for (const auto& [address, firings] : kTimelines) {
    if (address == update) return firings;
  }
  // An empty span holds no firing at all, so a caller that must tell an unknown timeline from a
  // quiet frame has to test for it.
  return {};
}

}  // namespace qvr1::bench
