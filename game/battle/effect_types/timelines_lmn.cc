/*
 * Spawns streaks and sprites from the colour, scale and point that a node's spawner kept in its
 * work area. Each entry point passes a frame gate, opens a player window and hands constant row
 * tables to KeptColourBurst, which fills a parameter block in guest memory, writes the kept values
 * over it and calls the spawner. L and M share one path and differ in the window's owner alone,
 * while N sends two tables through. The work area is only read, and nothing is stored here between
 * calls.
 */
#include "game/battle/effect_types/timelines_lmn.h"

#include <array>
#include <cstddef>
#include <optional>

#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect/fx_streak_pair.h"
#include "game/battle/effect_types/timeline_blocks.h"
#include "game/battle/effect_types/timeline_frame.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// Over eight frames the period of 4 gives L or M two blocks of twelve, 24 streaks, and the period
// of 2 gives N four pairs, 8 sprites.
constexpr int32_t kLmnPeriodStreaks = 4;
constexpr int32_t kLmnPeriodSprites = 2;
constexpr uint32_t kLmnSpritePoint = 20;

using S = TimelineSpawner;

// The row kind has to fit the field's width: blend is a word in this block but a half in the
// sprites'. There are no rows for the point or for colour_b's x, y and z, because KeptColourBurst
// supplies them.
constexpr std::array kLmnStreaks = {TlImage(offsetof(FxSpawnBParams, lifetime), 0x82000984),
                                    TlImage(offsetof(FxSpawnBParams, near_distance), 0x82000984),
                                    TlImage(offsetof(FxSpawnBParams, far_distance), 0x820241BC),
                                    TlImage(offsetof(FxSpawnBParams, near_speed), 0x820007C8),
                                    TlImage(offsetof(FxSpawnBParams, far_speed), 0x82024240),
                                    TlImage(offsetof(FxSpawnBParams, near_half_width), 0x82024158),
                                    TlImage(offsetof(FxSpawnBParams, far_half_width), 0x82024158),
                                    TlImage(offsetof(FxSpawnBParams, colour_a.x), kTlOne),
                                    TlImage(offsetof(FxSpawnBParams, colour_a.y), kTlOne),
                                    TlImage(offsetof(FxSpawnBParams, colour_a.z), kTlOne),
                                    TlImage(offsetof(FxSpawnBParams, colour_a.w), kTlOne),
                                    TlImage(offsetof(FxSpawnBParams, colour_b.w), kTlZero),
                                    TlImage(offsetof(FxSpawnBParams, life), kTlOne),
                                    TlImage(offsetof(FxSpawnBParams, life_rate), 0x82024144),
                                    TlCommon(offsetof(FxSpawnBParams, data_block), 9),
                                    TlWord(offsetof(FxSpawnBParams, data_param), 0x11100),
                                    TlWord(offsetof(FxSpawnBParams, blend), 1),
                                    TlHalf(offsetof(FxSpawnBParams, flags), 1)};
constexpr TimelineBurst kBurstLmnStreaks = {S::kStreaks, 12, kLmnStreaks};
// The sprites of N; the scaled rows take the spawner's value.
constexpr std::array kLmnSprite1 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x8201CF98),
                                    TlScaled(offsetof(FxSpawnAParams, size), 0x8201B220),
                                    TlScaled(offsetof(FxSpawnAParams, size_speed), 0x820007D4),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.x), kTlZero),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.y), kTlZero),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlZero),
                                    TlImage(offsetof(FxSpawnAParams, life), kTlOne),
                                    TlImage(offsetof(FxSpawnAParams, life_rate), 0x8201D01C),
                                    TlHalf(offsetof(FxSpawnAParams, blend), 1),
                                    TlHalf(offsetof(FxSpawnAParams, flags), 4),
                                    TlCommon(offsetof(FxSpawnAParams, data_block), 11),
                                    TlWord(offsetof(FxSpawnAParams, data_param), 0x11120),
                                    TlPoint(offsetof(FxSpawnAParams, origin), kLmnSpritePoint)};
// This sprite scales speed and size, where the first scales size and size_speed, and it has no
// colour rows: its colour_a comes from KeptColourBurst.
constexpr std::array kLmnSprite2 = {
    TlImage(offsetof(FxSpawnAParams, lifetime), 0x82000984),   TlScaled(offsetof(FxSpawnAParams, speed), 0x82023FB0),
    TlScaled(offsetof(FxSpawnAParams, size), 0x82000D74),      TlImage(offsetof(FxSpawnAParams, life), kTlOne),
    TlImage(offsetof(FxSpawnAParams, life_rate), 0x8201D01C),  TlHalf(offsetof(FxSpawnAParams, blend), 1),
    TlCommon(offsetof(FxSpawnAParams, data_block), 11),        TlWord(offsetof(FxSpawnAParams, data_param), 0x11120),
    TlPoint(offsetof(FxSpawnAParams, origin), kLmnSpritePoint)};
constexpr TimelineBurst kBurstLmnSprite1 = {S::kSprites, 1, kLmnSprite1};
constexpr TimelineBurst kBurstLmnSprite2 = {S::kSprites, 1, kLmnSprite2};
// Where each burst takes the kept colour's x, y and z.
constexpr uint32_t kLmnStreakColour = offsetof(FxSpawnBParams, colour_b);
// The field decides the fade: the first sprite's rows zero colour_a, so the kept colour in
// colour_b is its end; the second takes it as its start.
constexpr uint32_t kLmnSprite1Colour = offsetof(FxSpawnAParams, colour_b);
constexpr uint32_t kLmnSprite2Colour = offsetof(FxSpawnAParams, colour_a);

// A burst with the kept colour at `colour_at`, scaled by the kept value, at the kept point when it has none of its own.
void KeptColourBurst(const TimelineBurst& burst, const TimelineWork& w, uint32_t colour_at, bool kept_point) {
  // Plain bytes, because the burst decides the layout: FxSpawnBParams for streaks, FxSpawnAParams
  // for sprites. colour_at must be an offset into that same layout.
  rex::GuestLocal<std::array<uint8_t, kTlBlockRoom>> block;
  const uint32_t at = block.address();
  TimelineBlockFill(burst, at, w.fighter, w.spawn_float);
  // Written after the fill so that the kept colour wins. w stays as filled: a kept colour of (0.2,
  // 0.5, 1) makes the streaks' colour_b (0.2, 0.5, 1, 0), with the zero from the table.
  Vec4& colour = *rex::GuestPtr<Vec4>(at + colour_at);
  colour.x = w.spawn_vec.x;
  colour.y = w.spawn_vec.y;
  colour.z = w.spawn_vec.z;
  // The point lands at the very start of the block, so kept_point suits only a layout that begins
  // with its point. N passes false because its tables have a point row.
  if (kept_point) FighterGetRefPoint(at, w.fighter, w.spawn_word);
  TimelineSpawnerCall(burst, at);
}

// The twelve streaks of L and M at the kept point.
void KeptPointStreaks(uint32_t node, TimelineOwner owner) {
  const std::optional<int32_t> frame = TimelineFrame(node);
  // The empty check must stay first, since the second test dereferences the frame.
  if (!frame || !TimelineEvery(*frame, kLmnPeriodStreaks)) return;
  // Named so that it lasts until the return and the burst is spawned within it; an unnamed
  // temporary would end on this line.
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
