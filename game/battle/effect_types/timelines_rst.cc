/*
 * Spawns sparks at two of the fighter's reference points, or one model aimed from one point at
 * another. Each entry point checks the node's frame first and returns without spawning when there
 * is none or it is not due. R and S then share SparkPair, which opens the window, looks up both
 * points and spawns the burst it was given; they differ in gate and table. T fills a model block
 * itself, because its direction has to be computed from live points and cannot come from a
 * constant row. No state is kept here between calls.
 */
#include "game/battle/effect_types/timelines_rst.h"

#include <array>
#include <cstddef>
#include <optional>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_sprite_burst.h"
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
  // The array's 17 must follow the rows: an extra row does not compile until it is raised, and a
  // removed one would leave an empty row at the end. draw_mode reaches the blend row alone, so the
  // two tables built from this are otherwise equal.
  return {TlImage(offsetof(FxSpawnAParams, lifetime), 0x82000984),
          TlImage(offsetof(FxSpawnAParams, speed), 0x82000A04),
          TlImage(offsetof(FxSpawnAParams, size), 0x820241B4),
          TlImage(offsetof(FxSpawnAParams, size_speed), 0x820241B0),
          TlImage(offsetof(FxSpawnAParams, size_accel), kTlZero),
          TlImage(offsetof(FxSpawnAParams, colour_a.x), 0x820009F8),
          TlImage(offsetof(FxSpawnAParams, colour_a.y), 0x82000978),
          TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlOne),
          TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x820009FC),
          TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x820007D4),
          TlImage(offsetof(FxSpawnAParams, colour_b.z), kTlOne),
          TlImage(offsetof(FxSpawnAParams, life), kTlOne),
          TlImage(offsetof(FxSpawnAParams, life_rate), 0x82024144),
          TlHalf(offsetof(FxSpawnAParams, blend), draw_mode),
          TlHalf(offsetof(FxSpawnAParams, flags), 4),
          TlPlayer(offsetof(FxSpawnAParams, data_block), kRstSparkResource),
          TlWord(offsetof(FxSpawnAParams, data_param), 0x13300)};
}
constexpr std::array kRstRForm0 = RowsR(1);
constexpr std::array kRstROtherForms = RowsR(2);
// Index 0 is for form 0 and index 1 for all other forms, the order FxTimelineR relies on when it
// picks. A fighter in form 3 gets index 1 and so mode 2. Four sparks at each of two points make
// eight per spawn.
constexpr TimelineBurst kBurstR[2] = {{S::kSprites, 4, kRstRForm0}, {S::kSprites, 4, kRstROtherForms}};
// No row sets an origin, here or in R's tables, because SparkPair passes the points beside the
// burst. The blend is fixed at 1, so unlike R this burst looks the same in every form.
constexpr std::array kRstS = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x820241B8),
                              TlImage(offsetof(FxSpawnAParams, speed), 0x820007D4),
                              TlImage(offsetof(FxSpawnAParams, acceleration), 0x82023EFC),
                              TlImage(offsetof(FxSpawnAParams, gravity), 0x8201CCF0),
                              TlImage(offsetof(FxSpawnAParams, size), 0x820009F0),
                              TlImage(offsetof(FxSpawnAParams, size_speed), 0x820007D4),
                              TlImage(offsetof(FxSpawnAParams, size_accel), 0x8201C998),
                              TlImage(offsetof(FxSpawnAParams, colour_a.x), 0x8201B774),
                              TlImage(offsetof(FxSpawnAParams, colour_a.y), 0x820009FC),
                              TlImage(offsetof(FxSpawnAParams, colour_a.z), 0x8201B1EC),
                              TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x82000A00),
                              TlImage(offsetof(FxSpawnAParams, colour_b.y), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x82000A04),
                              TlImage(offsetof(FxSpawnAParams, life), kTlOne),
                              TlImage(offsetof(FxSpawnAParams, life_rate), 0x820240F0),
                              TlHalf(offsetof(FxSpawnAParams, blend), 1),
                              TlHalf(offsetof(FxSpawnAParams, flags), 4),
                              TlPlayer(offsetof(FxSpawnAParams, data_block), kRstSparkResource),
                              TlWord(offsetof(FxSpawnAParams, data_param), 0x13400)};
constexpr TimelineBurst kBurstS = {S::kSprites, 1, kRstS};

// The model of T; the scale rows take the image's factor.
constexpr uint32_t kRstScaleFactor = 0x82000978;
constexpr int32_t kRstAimPoint = 9;
// In both scale and scale_speed, x and y read the same image value, so the model starts equally
// wide in both and grows at one rate, while z has values of its own. The w rows are plain image
// rows and stay clear of the factor. Position comes from a point row, but direction has no row and
// must be written after the fill.
constexpr std::array kRstT = {TlImage(offsetof(FxModelParams, lifetime), 0x8201B790),
                              TlScaled(offsetof(FxModelParams, scale.x), 0x8201CD4C),
                              TlScaled(offsetof(FxModelParams, scale.y), 0x8201CD4C),
                              TlScaled(offsetof(FxModelParams, scale.z), 0x8201B1EC),
                              TlImage(offsetof(FxModelParams, scale.w), kTlOne),
                              TlScaled(offsetof(FxModelParams, scale_speed.x), 0x820241B0),
                              TlScaled(offsetof(FxModelParams, scale_speed.y), 0x820241B0),
                              TlScaled(offsetof(FxModelParams, scale_speed.z), 0x8201CCAC),
                              TlImage(offsetof(FxModelParams, scale_speed.w), kTlOne),
                              TlImage(offsetof(FxModelParams, colour_a.x), 0x82000A00),
                              TlImage(offsetof(FxModelParams, colour_a.y), 0x820009FC),
                              TlImage(offsetof(FxModelParams, colour_a.z), kTlOne),
                              TlImage(offsetof(FxModelParams, colour_b.x), 0x8201CB88),
                              TlImage(offsetof(FxModelParams, colour_b.y), 0x82000A00),
                              TlImage(offsetof(FxModelParams, colour_b.z), kTlOne),
                              TlImage(offsetof(FxModelParams, life), kTlOne),
                              TlImage(offsetof(FxModelParams, life_rate), 0x8202414C),
                              TlImage(offsetof(FxModelParams, scroll_speed_u), 0x8201CB84),
                              TlImage(offsetof(FxModelParams, scroll_speed_v), 0x8201CCAC),
                              TlPoint(offsetof(FxModelParams, position), kRstSecondPoint)};
constexpr TimelineBurst kBurstT = {S::kAlignedModel, 1, kRstT};
constexpr uint32_t kRstDirection = offsetof(FxModelParams, direction);

// The block of sparks at points 14 and 15 in the node's player's window.
void SparkPair(uint32_t node, const TimelineBurst& burst) {
  const TimelineWindow window(node, TimelineOwner::kNode);
  const uint32_t fighter = TimelineFighter(node);
  // The points sit in guest memory because FighterGetRefPoint writes its result through a guest
  // address. Both are looked up before anything is spawned, so the two groups of sparks use
  // positions from the same moment.
  rex::GuestLocal<std::array<Vec4, 2>> points;
  FighterGetRefPoint(rex::GuestAddressOf(&(*points)[0]), fighter, kRstFirstPoint);
  FighterGetRefPoint(rex::GuestAddressOf(&(*points)[1]), fighter, kRstSecondPoint);
  TimelineBurstSpawnAt(burst, {*points}, fighter);
}

}  // namespace

void FxTimelineR(uint32_t node) {
  const std::optional<int32_t> frame = TimelineFrame(node);
  if (!frame || !TimelineNewFrame(node, *frame)) return;
  // The form is read at each spawn, not once for the node, so a fighter who changes form while the
  // effect runs gets the other draw mode from the next spawn on.
  SparkPair(node, kBurstR[FxFighterAt(TimelineFighter(node)).form == 0 ? 0 : 1]);
}

void FxTimelineS(uint32_t node) {
  const std::optional<int32_t> frame = TimelineFrame(node);
  // The && guards the dereference: with no frame, TimelineEvery is not called. The gate needs no
  // node, unlike the new-frame gate of R and T.
  if (frame && TimelineEvery(*frame, kRstPeriodS)) SparkPair(node, kBurstS);
}

void FxTimelineT(uint32_t node) {
  const std::optional<int32_t> frame = TimelineFrame(node);
  if (!frame || !TimelineNewFrame(node, *frame)) return;
  const TimelineWindow window(node, TimelineOwner::kNode);
  const uint32_t fighter = TimelineFighter(node);
  // A reference into the fighter's own work, so the aim below uses the points as they stand on
  // this frame.
  const FighterWork& f = FxFighterAt(fighter);
  rex::GuestLocal<std::array<uint8_t, kTlBlockRoom>> block;
  const uint32_t at = block.address();
  // The factor is read from the image and passed as the fill's scale, the place where the L, M and
  // N timelines pass their spawner's value.
  TimelineBlockFill(kBurstT, at, fighter, qvr1::fx::FxImageFloat(kRstScaleFactor));
  // The direction is point 9 minus point 15, the point where the model stands. With point 15 at
  // (1, 0, 0) and point 9 at (4, 0, 4) the difference is (3, 0, 4), of length 5, and normalizing
  // gives (0.6, 0, 0.8).
  VecSubTo(at + kRstDirection, rex::GuestAddressOf(&f.ref_points[kRstAimPoint]),
           rex::GuestAddressOf(&f.ref_points[kRstSecondPoint]));
  VecNormalize(at + kRstDirection);
  // Has to come last, once the rows and the normalized direction are both in the block.
  TimelineSpawnerCall(kBurstT, at);
}

REX_FUNC_AT(FxTimelineR, 0x821008F8);
REX_FUNC_AT(FxTimelineS, 0x82100AD0);
REX_FUNC_AT(FxTimelineT, 0x82101108);
