#include "game/battle/effect_types/timelines_rst.h"

#include <array>
#include <optional>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect_types/timeline_blocks.h"
#include "game/battle/effect_types/timeline_frame.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/vec4.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kRstFirstPoint = 14;
constexpr int32_t kRstSecondPoint = 15;
constexpr uint32_t kRstSparkResource = 0;
constexpr int32_t kRstPeriodS = 2;

using S = TimelineSpawner;

// The sparks of R, in the draw mode of the fighter's form.
constexpr std::array<TimelineRow, 17> RowsR(uint32_t draw_mode) {
  return {TlImage(16, 0x82000984), TlImage(20, 0x82000A04), TlImage(32, 0x820241B4), TlImage(36, 0x820241B0),
          TlImage(40, kTlZero),    TlImage(48, 0x820009F8), TlImage(52, 0x82000978), TlImage(56, kTlOne),
          TlImage(64, 0x820009FC), TlImage(68, 0x820007D4), TlImage(72, kTlOne),     TlImage(80, kTlOne),
          TlImage(84, 0x82024144), TlHalf(88, draw_mode),   TlHalf(90, 4),           TlPlayer(92, kRstSparkResource),
          TlWord(96, 0x13300)};
}
constexpr std::array kRstRForm0 = RowsR(1);
constexpr std::array kRstROtherForms = RowsR(2);
constexpr TimelineBurst kBurstR[2] = {{S::kSprites, 4, kRstRForm0}, {S::kSprites, 4, kRstROtherForms}};
constexpr std::array kRstS = {TlImage(16, 0x820241B8), TlImage(20, 0x820007D4), TlImage(24, 0x82023EFC),
                              TlImage(28, 0x8201CCF0), TlImage(32, 0x820009F0), TlImage(36, 0x820007D4),
                              TlImage(40, 0x8201C998), TlImage(48, 0x8201B774), TlImage(52, 0x820009FC),
                              TlImage(56, 0x8201B1EC), TlImage(64, 0x82000A00), TlImage(68, kTlZero),
                              TlImage(72, 0x82000A04), TlImage(80, kTlOne),     TlImage(84, 0x820240F0),
                              TlHalf(88, 1),           TlHalf(90, 4),           TlPlayer(92, kRstSparkResource),
                              TlWord(96, 0x13400)};
constexpr TimelineBurst kBurstS = {S::kSprites, 1, kRstS};

// The model of T; the scale rows take the image's factor.
constexpr uint32_t kRstScaleFactor = 0x82000978;
constexpr int32_t kRstAimPoint = 9;
constexpr std::array kRstT = {
    TlImage(32, 0x8201B790),  TlScaled(48, 0x8201CD4C), TlScaled(52, 0x8201CD4C), TlScaled(56, 0x8201B1EC),
    TlImage(60, kTlOne),      TlScaled(64, 0x820241B0), TlScaled(68, 0x820241B0), TlScaled(72, 0x8201CCAC),
    TlImage(76, kTlOne),      TlImage(80, 0x82000A00),  TlImage(84, 0x820009FC),  TlImage(88, kTlOne),
    TlImage(96, 0x8201CB88),  TlImage(100, 0x82000A00), TlImage(104, kTlOne),     TlImage(112, kTlOne),
    TlImage(116, 0x8202414C), TlImage(120, 0x8201CB84), TlImage(124, 0x8201CCAC), TlPoint(0, kRstSecondPoint)};
constexpr TimelineBurst kBurstT = {S::kAlignedModel, 1, kRstT};
// The model block's direction (+16).
constexpr uint32_t kRstDirection = 16;

// The block of sparks at points 14 and 15 in the node's player's window.
void SparkPair(uint32_t node, const TimelineBurst& burst) {
  const TimelineWindow window(node, TimelineOwner::kNode);
  const uint32_t fighter = TimelineFighter(node);
  rex::GuestLocal<std::array<Vec4, 2>> points;
  FighterGetRefPoint(rex::GuestAddressOf(&(*points)[0]), fighter, kRstFirstPoint);
  FighterGetRefPoint(rex::GuestAddressOf(&(*points)[1]), fighter, kRstSecondPoint);
  TimelineBurstSpawnAt(burst, {*points}, fighter);
}

}  // namespace

void FxTimelineR(uint32_t node) {
  const std::optional<int32_t> frame = TimelineFrame(node);
  if (!frame || !TimelineNewFrame(node, *frame)) return;
  SparkPair(node, kBurstR[FxFighterAt(TimelineFighter(node)).form == 0 ? 0 : 1]);
}

void FxTimelineS(uint32_t node) {
  const std::optional<int32_t> frame = TimelineFrame(node);
  if (frame && TimelineEvery(*frame, kRstPeriodS)) SparkPair(node, kBurstS);
}

void FxTimelineT(uint32_t node) {
  const std::optional<int32_t> frame = TimelineFrame(node);
  if (!frame || !TimelineNewFrame(node, *frame)) return;
  const TimelineWindow window(node, TimelineOwner::kNode);
  const uint32_t fighter = TimelineFighter(node);
  const FighterWork& f = FxFighterAt(fighter);
  rex::GuestLocal<std::array<uint8_t, kTlBlockRoom>> block;
  const uint32_t at = block.address();
  TimelineBlockFill(kBurstT, at, fighter, qvr1::fx::FxImageFloat(kRstScaleFactor));
  VecSubTo(at + kRstDirection, rex::GuestAddressOf(&f.ref_points[kRstAimPoint]),
           rex::GuestAddressOf(&f.ref_points[kRstSecondPoint]));
  VecNormalize(at + kRstDirection);
  TimelineSpawnerCall(kBurstT, at);
}

REX_FUNC_AT(FxTimelineR, 0x821008F8);
REX_FUNC_AT(FxTimelineS, 0x82100AD0);
REX_FUNC_AT(FxTimelineT, 0x82101108);
