#include "game/battle/effect_types/timeline_k.h"

#include <array>
#include <optional>
#include <span>

#include "game/battle/effect/fx_context.h"
#include "game/battle/effect_types/timeline_blocks.h"
#include "game/battle/effect_types/timeline_frame.h"
#include "game/battle/state/fighter_work.h"
#include "rex/cpu/registration.h"

namespace {

constexpr uint32_t kKSpritePoint = 14;
constexpr uint32_t kKModelPoint = 10;
constexpr uint32_t kKSparkResource = 11;
constexpr uint32_t kKSparkParam = 0x11120;
constexpr int32_t kKPeriod = 3;

using S = TimelineSpawner;

// The fields every character's bursts share, then each coloured character's colours.
constexpr std::array kKCommon1 = {TlImage(16, 0x8201B220),
                                  TlImage(32, 0x8201B19C),
                                  TlImage(36, 0x82023F34),
                                  TlImage(80, 0x820009F4),
                                  TlImage(84, 0x8201D01C),
                                  TlHalf(88, 1),
                                  TlHalf(90, 4),
                                  TlCommon(92, kKSparkResource),
                                  TlWord(96, kKSparkParam),
                                  TlPoint(0, kKSpritePoint)};
constexpr std::array kKCommon2 = {TlImage(16, 0x8201CF98),
                                  TlImage(32, 0x8201CB40),
                                  TlImage(36, 0x8201B1EC),
                                  TlImage(80, kTlOne),
                                  TlImage(84, 0x82023EFC),
                                  TlHalf(88, 1),
                                  TlHalf(90, 4),
                                  TlCommon(92, kKSparkResource),
                                  TlWord(96, kKSparkParam),
                                  TlPoint(0, kKSpritePoint)};
constexpr std::array kKCommon3 = {
    TlImage(16, 0x8201C588), TlImage(20, 0x820009E4),       TlImage(24, 0x820241CC),  TlImage(32, 0x820007D0),
    TlImage(36, 0x8201CB88), TlImage(80, kTlOne),           TlImage(84, 0x820240F0),  TlHalf(88, 1),
    TlHalf(90, 4),           TlCommon(92, kKSparkResource), TlWord(96, kKSparkParam), TlPoint(0, kKSpritePoint)};
constexpr std::array kKCommon4 = {TlImage(16, 0x82000984),
                                  TlImage(32, 0x820009E0),
                                  TlImage(80, kTlOne),
                                  TlImage(84, 0x82024150),
                                  TlHalf(88, 1),
                                  TlHalf(90, 4),
                                  TlCommon(92, kKSparkResource),
                                  TlWord(96, kKSparkParam),
                                  TlPoint(0, kKSpritePoint)};
constexpr std::array kKCommon5 = {
    TlImage(32, 0x82000984), TlImage(36, 0x820241C8), TlImage(48, kTlZero), TlImage(52, 0x8201CB88),
    TlImage(56, 0x82000A04), TlImage(60, kTlOne),     TlImage(64, kTlZero), TlImage(68, kTlZero),
    TlImage(72, kTlZero),    TlImage(76, kTlOne),     TlImage(112, kTlOne), TlImage(116, 0x82024140),
    TlWord(120, 3),          TlHalf(132, 1),          TlHalf(134, 4),       TlPoint(0, kKModelPoint)};
constexpr std::array kKCommon6 = {
    TlImage(32, 0x82000984), TlImage(36, 0x820009F0), TlImage(48, 0x820009FC), TlImage(52, 0x820009FC),
    TlImage(56, 0x820009FC), TlImage(60, kTlOne),     TlImage(64, 0x82024150), TlImage(68, 0x82024150),
    TlImage(72, 0x82024150), TlImage(76, kTlOne),     TlImage(112, kTlOne),    TlImage(116, 0x820241C4),
    TlWord(120, 5),          TlHalf(132, 1),          TlHalf(134, 4),          TlPoint(0, kKModelPoint)};
constexpr std::array kK17Colour1 = {TlImage(48, 0x8201CB88), TlImage(52, 0x8201CB88), TlImage(56, 0x82000978),
                                    TlImage(64, 0x8201CB88), TlImage(68, 0x8201CB88), TlImage(72, 0x82000978)};
constexpr std::array kK17Colour2 = {TlImage(48, kTlZero),    TlImage(52, kTlZero),    TlImage(56, 0x82000A04),
                                    TlImage(64, 0x82000A04), TlImage(68, 0x82000A04), TlImage(72, 0x820007D4)};
constexpr std::array kK17Colour3 = {TlImage(48, 0x82000A04), TlImage(52, 0x82000A04), TlImage(56, 0x8201CB88),
                                    TlImage(64, 0x820007D4), TlImage(68, 0x820009FC), TlImage(72, kTlOne)};
constexpr std::array kK17Colour4 = {TlImage(48, kTlZero),    TlImage(52, kTlZero),    TlImage(56, kTlZero),
                                    TlImage(64, 0x8201CB88), TlImage(68, 0x820007D4), TlImage(72, kTlOne)};
constexpr std::array kK17Colour5 = {TlImage(80, kTlZero),    TlImage(84, kTlZero),     TlImage(88, kTlZero),
                                    TlImage(96, 0x82000A00), TlImage(100, 0x820007D4), TlImage(104, kTlOne)};
constexpr std::array kK17Colour6 = {TlImage(80, kTlZero),    TlImage(84, kTlZero),     TlImage(88, 0x82000A04),
                                    TlImage(96, 0x8201CB88), TlImage(100, 0x820009FC), TlImage(104, 0x820009FC)};
constexpr std::array kK18Colour1 = {TlImage(48, 0x820007D4), TlImage(52, 0x8201CB88), TlImage(56, 0x820007D4),
                                    TlImage(64, 0x820007D4), TlImage(68, 0x8201CB88), TlImage(72, 0x820007D4)};
constexpr std::array kK18Colour2 = {TlImage(48, 0x82000A04), TlImage(52, kTlZero), TlImage(56, kTlZero),
                                    TlImage(64, 0x8201CB88), TlImage(68, kTlZero), TlImage(72, 0x82000A04)};
constexpr std::array kK18Colour3 = {TlImage(48, 0x82000A04), TlImage(52, kTlZero),    TlImage(56, 0x82000A04),
                                    TlImage(64, kTlOne),     TlImage(68, 0x820009FC), TlImage(72, 0x82000978)};
constexpr std::array kK18Colour4 = {TlImage(48, kTlZero), TlImage(52, kTlZero),    TlImage(56, kTlZero),
                                    TlImage(64, kTlOne),  TlImage(68, 0x820007D4), TlImage(72, 0x8201B774)};
constexpr std::array kK18Colour5 = {TlImage(80, kTlZero), TlImage(84, kTlZero),     TlImage(88, kTlZero),
                                    TlImage(96, kTlOne),  TlImage(100, 0x8201CB88), TlImage(104, kTlOne)};
constexpr std::array kK18Colour6 = {TlImage(80, 0x82000A04), TlImage(84, kTlZero),     TlImage(88, 0x82000A04),
                                    TlImage(96, 0x820009FC), TlImage(100, 0x8201CB88), TlImage(104, 0x820009FC)};
constexpr std::array kK19Colour1 = {TlImage(48, 0x82000A04), TlImage(52, 0x82000A04), TlImage(56, kTlZero),
                                    TlImage(64, 0x8201B1EC), TlImage(68, 0x820007D4), TlImage(72, kTlZero)};
constexpr std::array kK19Colour2 = {TlImage(48, 0x82000A04), TlImage(52, 0x82000A04), TlImage(56, kTlZero),
                                    TlImage(64, 0x8201CB88), TlImage(68, 0x82000A04), TlImage(72, 0x82000A04)};
constexpr std::array kK19Colour3 = {TlImage(48, 0x82000A04), TlImage(52, kTlZero),    TlImage(56, kTlZero),
                                    TlImage(64, kTlOne),     TlImage(68, 0x82000978), TlImage(72, 0x820007D4)};
constexpr std::array kK19Colour4 = {TlImage(48, kTlZero), TlImage(52, kTlZero), TlImage(56, kTlZero),
                                    TlImage(64, kTlOne),  TlImage(68, kTlOne),  TlImage(72, 0x820007D4)};
constexpr std::array kK19Colour5 = {TlImage(80, kTlZero),    TlImage(84, kTlZero),     TlImage(88, kTlZero),
                                    TlImage(96, 0x8201B774), TlImage(100, 0x82000978), TlImage(104, 0x82000A00)};
constexpr std::array kK19Colour6 = {TlImage(80, 0x82000A04), TlImage(84, 0x82000A04),  TlImage(88, kTlZero),
                                    TlImage(96, 0x82000A00), TlImage(100, 0x8201CB88), TlImage(104, 0x82000A04)};
constexpr std::array kK17_1 = TlJoin(kKCommon1, kK17Colour1);
constexpr std::array kK17_2 = TlJoin(kKCommon2, kK17Colour2);
constexpr std::array kK17_3 = TlJoin(kKCommon3, kK17Colour3);
constexpr std::array kK17_4 = TlJoin(kKCommon4, kK17Colour4);
constexpr std::array kK17_5 = TlJoin(kKCommon5, kK17Colour5);
constexpr std::array kK17_6 = TlJoin(kKCommon6, kK17Colour6);
constexpr std::array kK18_1 = TlJoin(kKCommon1, kK18Colour1);
constexpr std::array kK18_2 = TlJoin(kKCommon2, kK18Colour2);
constexpr std::array kK18_3 = TlJoin(kKCommon3, kK18Colour3);
constexpr std::array kK18_4 = TlJoin(kKCommon4, kK18Colour4);
constexpr std::array kK18_5 = TlJoin(kKCommon5, kK18Colour5);
constexpr std::array kK18_6 = TlJoin(kKCommon6, kK18Colour6);
constexpr std::array kK19_1 = TlJoin(kKCommon1, kK19Colour1);
constexpr std::array kK19_2 = TlJoin(kKCommon2, kK19Colour2);
constexpr std::array kK19_3 = TlJoin(kKCommon3, kK19Colour3);
constexpr std::array kK19_4 = TlJoin(kKCommon4, kK19Colour4);
constexpr std::array kK19_5 = TlJoin(kKCommon5, kK19Colour5);
constexpr std::array kK19_6 = TlJoin(kKCommon6, kK19Colour6);
constexpr std::array<TimelineBurst, 6> kBurstsKOther = {{
    {S::kSprites, 1, kKCommon1},
    {S::kSprites, 1, kKCommon2},
    {S::kSprites, 2, kKCommon3},
    {S::kSprites, 1, kKCommon4},
    {S::kModels, 4, kKCommon5},
    {S::kModels, 2, kKCommon6},
}};
constexpr std::array<TimelineBurst, 6> kBurstsK17 = {{
    {S::kSprites, 1, kK17_1},
    {S::kSprites, 1, kK17_2},
    {S::kSprites, 2, kK17_3},
    {S::kSprites, 1, kK17_4},
    {S::kModels, 4, kK17_5},
    {S::kModels, 2, kK17_6},
}};
constexpr std::array<TimelineBurst, 6> kBurstsK18 = {{
    {S::kSprites, 1, kK18_1},
    {S::kSprites, 1, kK18_2},
    {S::kSprites, 2, kK18_3},
    {S::kSprites, 1, kK18_4},
    {S::kModels, 4, kK18_5},
    {S::kModels, 2, kK18_6},
}};
constexpr std::array<TimelineBurst, 6> kBurstsK19 = {{
    {S::kSprites, 1, kK19_1},
    {S::kSprites, 1, kK19_2},
    {S::kSprites, 2, kK19_3},
    {S::kSprites, 1, kK19_4},
    {S::kModels, 4, kK19_5},
    {S::kModels, 2, kK19_6},
}};

// The bursts in the colours of the fighter's character; no colour for a character without its own.
std::span<const TimelineBurst> BurstsOf(int16_t character) {
  switch (character) {
    case 17:
      return kBurstsK17;
    case 18:
      return kBurstsK18;
    case 19:
      return kBurstsK19;
    default:
      return kBurstsKOther;
  }
}

}  // namespace

void FxTimelineK(uint32_t node) {
  const std::optional<int32_t> frame = TimelineFrame(node);
  if (!frame || !TimelineEvery(*frame, kKPeriod)) return;
  TimelineBurstsSpawn(node, TimelineOwner::kFighter, BurstsOf(FxFighterAt(TimelineFighter(node)).character));
}

REX_FUNC_AT(FxTimelineK, 0x821012C8);
