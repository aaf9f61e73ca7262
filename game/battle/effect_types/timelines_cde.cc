#include "game/battle/effect_types/timelines_cde.h"

#include <array>
#include <optional>

#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect_types/timeline_blocks.h"
#include "game/battle/effect_types/timeline_frame.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kCdeBurstPoint = 20;
constexpr int32_t kCdePairFirst = 15;
constexpr int32_t kCdePairSecond = 14;
constexpr int32_t kCdePeriodC = 6;
constexpr int32_t kCdePeriodDStreaks = 5;
constexpr int32_t kCdePeriodDSprites = 3;
constexpr int32_t kCdePeriodE = 5;

using S = TimelineSpawner;

// Timeline C: the pairs, each spawned at reference point 15 and then 14.
constexpr std::array kTlC1 = {
    TlImage(16, 0x8201D710), TlImage(32, 0x820007D0), TlImage(36, 0x820009E4), TlImage(40, 0x820240F0),
    TlImage(48, 0x82000A04), TlImage(52, 0x82000A04), TlImage(56, 0x8201CB88), TlImage(64, kTlZero),
    TlImage(68, kTlZero),    TlImage(72, 0x82000A04), TlImage(80, 0x82000978), TlImage(84, 0x82024150),
    TlHalf(88, 1),           TlHalf(90, 4),           TlCommon(92, 11),        TlWord(96, 0x00011120)};
constexpr std::array kTlC2 = {TlImage(16, 0x8201CB40), TlImage(20, 0x820009FC), TlImage(24, 0x82023EFC),
                              TlImage(32, 0x820009E4), TlImage(40, 0x8201CC54), TlImage(48, 0x8201CB88),
                              TlImage(52, 0x820009FC), TlImage(56, 0x820009F8), TlImage(64, 0x8201CB88),
                              TlImage(68, 0x820009FC), TlImage(72, 0x82000978), TlImage(80, kTlOne),
                              TlImage(84, 0x82024150), TlHalf(88, 1),           TlHalf(90, 4),
                              TlCommon(92, 11),        TlWord(96, 0x00011120)};
constexpr std::array kTlC3 = {
    TlImage(16, 0x82000984), TlImage(20, 0x8201B1EC), TlImage(24, 0x8201D01C), TlImage(32, kTlOne),
    TlImage(48, 0x8201CB88), TlImage(52, 0x8201CB88), TlImage(56, kTlOne),     TlImage(64, 0x8201CB88),
    TlImage(68, 0x82000978), TlImage(72, kTlOne),     TlImage(80, kTlOne),     TlImage(84, 0x8202414C),
    TlHalf(88, 1),           TlHalf(90, 4),           TlCommon(92, 11),        TlWord(96, 0x00011120)};
constexpr std::array kTlC4 = {
    TlImage(16, 0x8201CB40), TlImage(32, 0x82000D70), TlImage(36, 0x8201B774), TlImage(40, 0x820240F0),
    TlImage(48, kTlZero),    TlImage(52, kTlZero),    TlImage(56, kTlZero),    TlImage(64, 0x8201CB88),
    TlImage(68, 0x820009FC), TlImage(72, 0x82000978), TlImage(80, kTlOne),     TlImage(84, 0x82024140),
    TlHalf(88, 1),           TlHalf(90, 4),           TlCommon(92, 14),        TlWord(96, 0x00011150)};
constexpr std::array kTlC5 = {
    TlImage(16, 0x82000984), TlImage(32, kTlOne),     TlImage(36, 0x820007D0), TlImage(40, 0x82024148),
    TlImage(48, kTlZero),    TlImage(52, 0x82000A04), TlImage(56, 0x8201CB88), TlImage(64, 0x82000A04),
    TlImage(68, 0x8201CB88), TlImage(72, 0x82000A00), TlImage(80, 0x820009F4), TlImage(84, 0x820240F0),
    TlHalf(88, 1),           TlHalf(90, 4),           TlCommon(92, 11),        TlWord(96, 0x00011120)};
constexpr std::array kTlC6 = {TlImage(32, 0x8201CB40), TlImage(36, 0x820009E4),  TlImage(48, 0x82024158),
                              TlImage(52, 0x8201CCE8), TlImage(56, 0x82024154),  TlImage(60, kTlOne),
                              TlImage(64, 0x8201CC54), TlImage(68, 0x8201CBA4),  TlImage(72, 0x8201CBA4),
                              TlImage(76, kTlOne),     TlImage(80, kTlZero),     TlImage(84, kTlZero),
                              TlImage(88, kTlZero),    TlImage(96, 0x8201B1EC),  TlImage(100, 0x82000978),
                              TlImage(104, kTlOne),    TlImage(112, 0x82000978), TlImage(116, 0x8202414C),
                              TlWord(120, 2),          TlHalf(132, 1),           TlHalf(134, 4)};
constexpr std::array kTlC7 = {
    TlImage(16, 0x82000984), TlImage(20, 0x820009E4), TlImage(24, 0x820009E0),  TlImage(28, 0x82000A00),
    TlImage(32, 0x820009FC), TlImage(36, kTlZero),    TlImage(40, 0x8201D018),  TlImage(44, 0x820009E4),
    TlImage(48, 0x820009E4), TlImage(64, 0x8201CB88), TlImage(68, 0x820007D4),  TlImage(72, kTlOne),
    TlImage(76, kTlOne),     TlImage(80, 0x8201CB88), TlImage(84, 0x820007D4),  TlImage(88, kTlOne),
    TlImage(92, kTlOne),     TlImage(96, 0x8201B774), TlImage(100, 0x82024140), TlPlayer(104, 5),
    TlWord(108, 0x00012510), TlWord(112, 1)};
constexpr std::array<TimelineBurst, 7> kBurstsC = {{
    {S::kSprites, 1, kTlC1},
    {S::kSprites, 3, kTlC2},
    {S::kSprites, 3, kTlC3},
    {S::kSprites, 1, kTlC4},
    {S::kSprites, 1, kTlC5},
    {S::kModels, 2, kTlC6},
    {S::kStreaks, 8, kTlC7},
}};

// Timeline D: the streaks of every fifth frame, with their drawn counts, and the sprites of every third.
constexpr std::array kTlD1 = {
    TlImage(16, 0x82000984), TlImage(20, 0x82023F34), TlImage(24, 0x8201B220),  TlImage(28, kTlZero),
    TlImage(32, 0x82024168), TlImage(36, 0x82023C50), TlImage(40, kTlZero),     TlImage(44, 0x8201B260),
    TlImage(48, 0x8201B260), TlImage(64, kTlOne),     TlImage(68, 0x82000978),  TlImage(72, 0x820007D4),
    TlImage(76, kTlOne),     TlImage(80, kTlOne),     TlImage(84, 0x82000978),  TlImage(88, 0x82000A00),
    TlImage(92, kTlZero),    TlImage(96, kTlOne),     TlImage(100, 0x8201D018), TlPlayer(104, 6),
    TlWord(108, 0x00012520), TlWord(112, 1),          TlHalf(116, 1),           TlPoint(0, kCdeBurstPoint)};
constexpr std::array kTlD2 = {
    TlImage(16, 0x82000984), TlImage(20, 0x82024164), TlImage(24, 0x820009A8),  TlImage(28, kTlZero),
    TlImage(32, 0x82024168), TlImage(36, 0x82023C50), TlImage(40, kTlZero),     TlImage(44, 0x82024160),
    TlImage(48, 0x82024160), TlImage(64, kTlOne),     TlImage(68, 0x8201CAA0),  TlImage(72, 0x820007D4),
    TlImage(76, 0x82000A00), TlImage(80, kTlOne),     TlImage(84, 0x82000978),  TlImage(88, 0x82000A00),
    TlImage(92, kTlZero),    TlImage(96, kTlOne),     TlImage(100, 0x8201D01C), TlPlayer(104, 6),
    TlWord(108, 0x00012520), TlWord(112, 1),          TlHalf(116, 1),           TlPoint(0, kCdeBurstPoint)};
constexpr std::array kTlD3 = {
    TlImage(16, 0x82000984), TlImage(20, 0x82023F34), TlImage(24, 0x8201B220),  TlImage(28, kTlZero),
    TlImage(32, 0x82024168), TlImage(36, 0x82023C50), TlImage(40, kTlZero),     TlImage(44, 0x8201CA40),
    TlImage(48, 0x8201CA40), TlImage(64, kTlOne),     TlImage(68, 0x82000978),  TlImage(72, 0x820007D4),
    TlImage(76, kTlOne),     TlImage(80, kTlOne),     TlImage(84, kTlOne),      TlImage(88, 0x82000978),
    TlImage(92, 0x82000A00), TlImage(96, kTlOne),     TlImage(100, 0x8201D018), TlPlayer(104, 7),
    TlWord(108, 0x00012530), TlWord(112, 1),          TlHalf(116, 1),           TlPoint(0, kCdeBurstPoint)};
constexpr std::array kTlD4 = {TlImage(16, 0x8201D710),
                              TlImage(32, 0x820007D0),
                              TlImage(36, 0x820009E4),
                              TlImage(40, 0x820240F0),
                              TlImage(48, 0x82000A04),
                              TlImage(52, 0x82000A04),
                              TlImage(56, kTlZero),
                              TlImage(64, 0x8202415C),
                              TlImage(68, 0x82000A04),
                              TlImage(72, kTlZero),
                              TlImage(80, 0x820007D4),
                              TlImage(84, 0x8201CC54),
                              TlHalf(88, 1),
                              TlHalf(90, 4),
                              TlCommon(92, 11),
                              TlWord(96, 0x00011120),
                              TlPoint(0, kCdeBurstPoint)};
constexpr std::array kTlD5 = {TlImage(16, 0x82000984),
                              TlImage(20, 0x820009F8),
                              TlImage(24, 0x820240F0),
                              TlImage(32, 0x820007D4),
                              TlImage(48, kTlOne),
                              TlImage(52, kTlOne),
                              TlImage(56, 0x8201CB88),
                              TlImage(64, kTlOne),
                              TlImage(68, 0x820009FC),
                              TlImage(72, 0x8201CB88),
                              TlImage(80, kTlOne),
                              TlImage(84, 0x8202414C),
                              TlHalf(88, 1),
                              TlHalf(90, 4),
                              TlCommon(92, 14),
                              TlWord(96, 0x00011150),
                              TlPoint(0, kCdeBurstPoint)};
constexpr std::array kTlD6 = {TlImage(16, 0x8201CB40),
                              TlImage(32, 0x820009E0),
                              TlImage(36, 0x820009F4),
                              TlImage(40, 0x820240F0),
                              TlImage(48, kTlZero),
                              TlImage(52, kTlZero),
                              TlImage(56, kTlZero),
                              TlImage(64, 0x820007D4),
                              TlImage(68, 0x820009FC),
                              TlImage(72, kTlZero),
                              TlImage(80, kTlOne),
                              TlImage(84, 0x82024140),
                              TlHalf(88, 1),
                              TlHalf(90, 4),
                              TlCommon(92, 14),
                              TlWord(96, 0x00011150),
                              TlPoint(0, kCdeBurstPoint)};
constexpr std::array kTlD7 = {TlImage(16, 0x82000984),
                              TlImage(32, kTlOne),
                              TlImage(36, 0x820007D0),
                              TlImage(40, 0x82024148),
                              TlImage(48, 0x820009FC),
                              TlImage(52, 0x820009FC),
                              TlImage(56, 0x820009FC),
                              TlImage(64, 0x820009FC),
                              TlImage(68, 0x820009FC),
                              TlImage(72, 0x82000A04),
                              TlImage(80, 0x820009F4),
                              TlImage(84, 0x820240F0),
                              TlHalf(88, 1),
                              TlHalf(90, 4),
                              TlCommon(92, 11),
                              TlWord(96, 0x00011120),
                              TlPoint(0, kCdeBurstPoint)};
constexpr std::array<TimelineBurst, 3> kBurstsDStreaks = {{
    {S::kStreaks, kTlCountOneToThree, kTlD1},
    {S::kStreaks, kTlCountOneToThree, kTlD2},
    {S::kStreaks, kTlCountOneToThree, kTlD3},
}};
constexpr std::array<TimelineBurst, 4> kBurstsDSprites = {{
    {S::kSprites, 1, kTlD4},
    {S::kSprites, 3, kTlD5},
    {S::kSprites, 1, kTlD6},
    {S::kSprites, 1, kTlD7},
}};

// Timeline E.
constexpr std::array kTlE1 = {
    TlImage(32, 0x8201CF98),  TlImage(36, 0x82000D70),   TlImage(48, kTlOne),      TlImage(52, kTlOne),
    TlImage(56, kTlOne),      TlImage(60, kTlOne),       TlImage(64, 0x82023EFC),  TlImage(68, 0x82023EFC),
    TlImage(72, 0x82023EFC),  TlImage(76, kTlOne),       TlImage(80, kTlZero),     TlImage(84, kTlZero),
    TlImage(88, kTlZero),     TlImage(96, kTlOne),       TlImage(100, 0x820009F8), TlImage(104, kTlZero),
    TlImage(112, 0x8201CAE4), TlImage(116, 0x820240F0),  TlWord(120, 1),           TlHalf(132, 1),
    TlHalf(134, 4),           TlPoint(0, kCdeBurstPoint)};
constexpr std::array kTlE2 = {
    TlImage(32, 0x8201CF98), TlImage(36, kTlZero),      TlImage(48, 0x8201CCE4), TlImage(52, 0x82000A04),
    TlImage(56, 0x82000A04), TlImage(60, kTlOne),       TlImage(64, kTlZero),    TlImage(68, kTlZero),
    TlImage(72, kTlZero),    TlImage(76, kTlOne),       TlImage(80, 0x8201B1EC), TlImage(84, 0x820009FC),
    TlImage(88, 0x82000A00), TlImage(96, 0x820007D4),   TlImage(100, kTlZero),   TlImage(104, kTlZero),
    TlImage(112, kTlOne),    TlImage(116, 0x8201D018),  TlWord(120, 2),          TlHalf(132, 1),
    TlHalf(134, 4),          TlPoint(0, kCdeBurstPoint)};
constexpr std::array kTlE3 = {
    TlImage(16, 0x8201CF98), TlImage(32, 0x8201CF98), TlImage(36, 0x820007D4), TlImage(48, kTlZero),
    TlImage(52, kTlZero),    TlImage(56, kTlZero),    TlImage(64, 0x82000978), TlImage(68, 0x8201B1EC),
    TlImage(72, 0x8201CB88), TlImage(80, kTlOne),     TlImage(84, 0x8201D01C), TlHalf(88, 2),
    TlHalf(90, 4),           TlCommon(92, 11),        TlWord(96, 0x00011120),  TlPoint(0, kCdeBurstPoint)};
constexpr std::array kTlE4 = {
    TlImage(16, 0x82000984), TlImage(32, 0x82023F48), TlImage(40, 0x8201D018), TlImage(48, 0x82000978),
    TlImage(52, 0x8201B1EC), TlImage(56, 0x8201CB88), TlImage(64, 0x820007D4), TlImage(68, 0x820009FC),
    TlImage(72, 0x8201CB88), TlImage(80, kTlOne),     TlImage(84, kTlZero),    TlHalf(88, 1),
    TlHalf(90, 4),           TlCommon(92, 11),        TlWord(96, 0x00011120),  TlPoint(0, kCdeBurstPoint)};
constexpr std::array kTlE5 = {TlImage(16, 0x8201CF98), TlImage(32, 0x8201B220), TlImage(48, kTlZero),
                              TlImage(52, kTlZero),    TlImage(56, kTlZero),    TlImage(64, 0x82000A04),
                              TlImage(68, 0x8201B770), TlImage(72, kTlZero),    TlImage(80, kTlOne),
                              TlImage(84, 0x8201CC54), TlHalf(88, 1),           TlHalf(90, 4),
                              TlCommon(92, 11),        TlWord(96, 0x00011120),  TlPoint(0, kCdeBurstPoint)};
constexpr std::array kTlE6 = {TlImage(16, 0x8201CF98),
                              TlImage(20, 0x8202416C),
                              TlImage(24, 0x820240F4),
                              TlImage(32, 0x820009F8),
                              TlImage(48, kTlZero),
                              TlImage(52, kTlZero),
                              TlImage(56, kTlZero),
                              TlImage(64, 0x8201B1EC),
                              TlImage(68, 0x820009FC),
                              TlImage(72, 0x82000A04),
                              TlImage(80, kTlOne),
                              TlImage(84, 0x82023EFC),
                              TlHalf(88, 1),
                              TlHalf(90, 4),
                              TlCommon(92, 11),
                              TlWord(96, 0x00011120),
                              TlPoint(0, kCdeBurstPoint)};
constexpr std::array<TimelineBurst, 6> kBurstsE = {{
    {S::kModels, 4, kTlE1},
    {S::kModels, 4, kTlE2},
    {S::kSprites, 1, kTlE3},
    {S::kSprites, 1, kTlE4},
    {S::kSprites, 1, kTlE5},
    {S::kSprites, 4, kTlE6},
}};

}  // namespace

void FxTimelineC(uint32_t node) {
  const std::optional<int32_t> frame = TimelineFrame(node);
  if (!frame || !TimelineEvery(*frame, kCdePeriodC)) return;
  const TimelineWindow window(node, TimelineOwner::kNode);
  const uint32_t fighter = TimelineFighter(node);
  rex::GuestLocal<std::array<Vec4, 2>> points;
  FighterGetRefPoint(rex::GuestAddressOf(&(*points)[0]), fighter, kCdePairFirst);
  FighterGetRefPoint(rex::GuestAddressOf(&(*points)[1]), fighter, kCdePairSecond);
  for (const TimelineBurst& burst : kBurstsC) TimelineBurstSpawnAt(burst, {*points}, fighter);
}

void FxTimelineD(uint32_t node) {
  const std::optional<int32_t> frame = TimelineFrame(node);
  if (!frame) return;
  const TimelineWindow window(node, TimelineOwner::kNode);
  const uint32_t fighter = TimelineFighter(node);
  if (TimelineEvery(*frame, kCdePeriodDStreaks)) {
    for (const TimelineBurst& burst : kBurstsDStreaks) TimelineBurstSpawn(burst, fighter);
  }
  if (TimelineEvery(*frame, kCdePeriodDSprites)) {
    for (const TimelineBurst& burst : kBurstsDSprites) TimelineBurstSpawn(burst, fighter);
  }
}

void FxTimelineE(uint32_t node) { TimelinePeriodicBursts(node, kCdePeriodE, TimelineOwner::kNode, kBurstsE); }

REX_FUNC_AT(FxTimelineC, 0x820FDEA8);
REX_FUNC_AT(FxTimelineD, 0x820FE508);
REX_FUNC_AT(FxTimelineE, 0x820FEB08);
