#include "game/battle/effect_types/timelines_lmn.h"

#include <array>
#include <optional>

#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect_types/timeline_blocks.h"
#include "game/battle/effect_types/timeline_frame.h"
#include "game/battle/effect_types/timeline_spawners.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kLmnPeriodStreaks = 4;
constexpr int32_t kLmnPeriodSprites = 2;
constexpr uint32_t kLmnSpritePoint = 20;

using S = TimelineSpawner;

constexpr std::array kLmnStreaks = {TlImage(16, 0x82000984), TlImage(20, 0x82000984),  TlImage(24, 0x820241BC),
                                    TlImage(28, 0x820007C8), TlImage(32, 0x82024240),  TlImage(44, 0x82024158),
                                    TlImage(48, 0x82024158), TlImage(64, kTlOne),      TlImage(68, kTlOne),
                                    TlImage(72, kTlOne),     TlImage(76, kTlOne),      TlImage(92, kTlZero),
                                    TlImage(96, kTlOne),     TlImage(100, 0x82024144), TlCommon(104, 9),
                                    TlWord(108, 0x11100),    TlWord(112, 1),           TlHalf(116, 1)};
constexpr TimelineBurst kBurstLmnStreaks = {S::kStreaks, 12, kLmnStreaks};
// The sprites of N; the scaled rows take the spawner's value.
constexpr std::array kLmnSprite1 = {TlImage(16, 0x8201CF98),
                                    TlScaled(32, 0x8201B220),
                                    TlScaled(36, 0x820007D4),
                                    TlImage(48, kTlZero),
                                    TlImage(52, kTlZero),
                                    TlImage(56, kTlZero),
                                    TlImage(80, kTlOne),
                                    TlImage(84, 0x8201D01C),
                                    TlHalf(88, 1),
                                    TlHalf(90, 4),
                                    TlCommon(92, 11),
                                    TlWord(96, 0x11120),
                                    TlPoint(0, kLmnSpritePoint)};
constexpr std::array kLmnSprite2 = {TlImage(16, 0x82000984), TlScaled(20, 0x82023FB0), TlScaled(32, 0x82000D74),
                                    TlImage(80, kTlOne),     TlImage(84, 0x8201D01C),  TlHalf(88, 1),
                                    TlCommon(92, 11),        TlWord(96, 0x11120),      TlPoint(0, kLmnSpritePoint)};
constexpr TimelineBurst kBurstLmnSprite1 = {S::kSprites, 1, kLmnSprite1};
constexpr TimelineBurst kBurstLmnSprite2 = {S::kSprites, 1, kLmnSprite2};
// Where each burst takes the kept colour's x, y and z.
constexpr uint32_t kLmnStreakColour = 80;
constexpr uint32_t kLmnSprite1Colour = 64;
constexpr uint32_t kLmnSprite2Colour = 48;

// A burst with the kept colour at `colour_at`, scaled by the kept value, at the kept point when it has none of its own.
void KeptColourBurst(const TimelineBurst& burst, const TimelineWork& w, uint32_t colour_at, bool kept_point) {
  rex::GuestLocal<std::array<uint8_t, kTlBlockRoom>> block;
  const uint32_t at = block.address();
  TimelineBlockFill(burst, at, w.fighter, w.spawn_float);
  Vec4& colour = *rex::GuestPtr<Vec4>(at + colour_at);
  colour.x = w.spawn_vec.x;
  colour.y = w.spawn_vec.y;
  colour.z = w.spawn_vec.z;
  if (kept_point) FighterGetRefPoint(at, w.fighter, w.spawn_word);
  TimelineSpawnerCall(burst, at);
}

// The twelve streaks of L and M at the kept point.
void KeptPointStreaks(uint32_t node, TimelineOwner owner) {
  const std::optional<int32_t> frame = TimelineFrame(node);
  if (!frame || !TimelineEvery(*frame, kLmnPeriodStreaks)) return;
  const TimelineWindow window(node, owner);
  KeptColourBurst(kBurstLmnStreaks, *rex::GuestPtr<TimelineWork>(FxNodePayload(node)), kLmnStreakColour, true);
}

}  // namespace

void FxTimelineL(uint32_t node) { KeptPointStreaks(node, TimelineOwner::kFighter); }
void FxTimelineM(uint32_t node) { KeptPointStreaks(node, TimelineOwner::kNode); }

void FxTimelineN(uint32_t node) {
  const std::optional<int32_t> frame = TimelineFrame(node);
  if (!frame || !TimelineEvery(*frame, kLmnPeriodSprites)) return;
  const TimelineWindow window(node, TimelineOwner::kNode);
  const TimelineWork& w = *rex::GuestPtr<TimelineWork>(FxNodePayload(node));
  KeptColourBurst(kBurstLmnSprite1, w, kLmnSprite1Colour, false);
  KeptColourBurst(kBurstLmnSprite2, w, kLmnSprite2Colour, false);
}

REX_FUNC_AT(FxTimelineL, 0x821036C8);
REX_FUNC_AT(FxTimelineM, 0x82103858);
REX_FUNC_AT(FxTimelineN, 0x821039E8);
