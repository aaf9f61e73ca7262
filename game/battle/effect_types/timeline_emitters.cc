/*
 * Spawns small sprite and model bursts for five timeline nodes, on the calls where the node has
 * reached a new frame. Four of the timelines are pure tables run through one shared helper, with a
 * fixed reference point in their rows. H works out two positions from the fighter's reference
 * points first, so it does its own frame check and opens its own window. In all of them the frame
 * check comes before the window, and the window before any spawn.
 */
#include "game/battle/effect_types/timeline_emitters.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "game/battle/effect/constants.h"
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

// This resource and parameter go together into the sprite rows of all five timelines, so a change
// to either shows in each of them.
constexpr uint32_t kEmitSparkResource = 11;
constexpr uint32_t kEmitSparkParam = 0x11120;
// The sprites launched on each new frame by I, J and Q. H uses the same rows with a count of one
// at each of its two tips.
constexpr int32_t kEmitEmitterCount = 4;

using S = TimelineSpawner;

// The sprites of H, I, J and Q, which differ in their point and colour row only.
constexpr std::array<TimelineRow, 12> EmitterRows(uint32_t colour_row) {
  // No row names the origin, so that H can supply it for each tip while the others append a
  // reference point. colour_b is not named either and stays 0 from the block's clear.
  return {TlImage(offsetof(FxSpawnAParams, lifetime), 0x82000984),
          TlImage(offsetof(FxSpawnAParams, speed), 0x82000A04),
          TlImage(offsetof(FxSpawnAParams, acceleration), 0x820241A4),
          TlImage(offsetof(FxSpawnAParams, size), 0x820241A0),
          TlImage(offsetof(FxSpawnAParams, size_speed), 0x8202419C),
          TlImage(offsetof(FxSpawnAParams, size_accel), kTlZero),
          TlColour(offsetof(FxSpawnAParams, colour_a), colour_row),
          TlImage(offsetof(FxSpawnAParams, life), kTlOne),
          TlImage(offsetof(FxSpawnAParams, life_rate), 0x82024198),
          TlHalf(offsetof(FxSpawnAParams, blend), 1),
          TlCommon(offsetof(FxSpawnAParams, data_block), kEmitSparkResource),
          TlWord(offsetof(FxSpawnAParams, data_param), kEmitSparkParam)};
}
constexpr std::array<TimelineRow, 13> EmitterRowsAt(uint32_t point, uint32_t colour_row) {
  // Adds the origin as the thirteenth row. The return type spells out the joined size, so a row
  // added to EmitterRows means raising both array sizes.
  return TlJoin(EmitterRows(colour_row), std::array{TlPoint(offsetof(FxSpawnAParams, origin), point)});
}
constexpr std::array kTlI = EmitterRowsAt(15, 1);
constexpr std::array kTlJ = EmitterRowsAt(19, 2);
constexpr std::array kTlQ = EmitterRowsAt(19, 1);
constexpr std::array<TimelineBurst, 1> kBurstsI = {{{S::kSprites, kEmitEmitterCount, kTlI}}};
constexpr std::array<TimelineBurst, 1> kBurstsJ = {{{S::kSprites, kEmitEmitterCount, kTlJ}}};
constexpr std::array<TimelineBurst, 1> kBurstsQ = {{{S::kSprites, kEmitEmitterCount, kTlQ}}};

// The colours are set by component here, not from the colour table, and their w is not named, so
// it stays 0. size_accel is left to the clear as well.
constexpr std::array kTlF1 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x82000984),
                              TlImage(offsetof(FxSpawnAParams, speed), 0x8201CCFC),
                              TlImage(offsetof(FxSpawnAParams, acceleration), 0x82024150),
                              TlImage(offsetof(FxSpawnAParams, size), 0x82000D70),
                              TlImage(offsetof(FxSpawnAParams, size_speed), 0x82024148),
                              TlImage(offsetof(FxSpawnAParams, colour_a.x), kTlOne),
                              TlImage(offsetof(FxSpawnAParams, colour_a.y), 0x82000978),
                              TlImage(offsetof(FxSpawnAParams, colour_a.z), 0x820009FC),
                              TlImage(offsetof(FxSpawnAParams, colour_b.x), kTlOne),
                              TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x82000A04),
                              TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x82000A04),
                              TlImage(offsetof(FxSpawnAParams, life), 0x8201B1EC),
                              TlImage(offsetof(FxSpawnAParams, life_rate), 0x820240F0),
                              TlHalf(offsetof(FxSpawnAParams, blend), 1),
                              TlCommon(offsetof(FxSpawnAParams, data_block), kEmitSparkResource),
                              TlWord(offsetof(FxSpawnAParams, data_param), kEmitSparkParam),
                              TlPoint(offsetof(FxSpawnAParams, origin), 14)};
// The models start at reference point 14, the same point as the sprites of kTlF1, so the two must
// be moved together. Scale y and z share their image floats, in size and in speed, while x has its
// own.
constexpr std::array kTlF2 = {TlImage(offsetof(FxModelParams, lifetime), 0x82000984),
                              TlImage(offsetof(FxModelParams, spin_speed), 0x820009F0),
                              TlImage(offsetof(FxModelParams, scale.x), 0x82024174),
                              TlImage(offsetof(FxModelParams, scale.y), 0x8201CCFC),
                              TlImage(offsetof(FxModelParams, scale.z), 0x8201CCFC),
                              TlImage(offsetof(FxModelParams, scale.w), kTlOne),
                              TlImage(offsetof(FxModelParams, scale_speed.x), 0x820240F0),
                              TlImage(offsetof(FxModelParams, scale_speed.y), 0x82024170),
                              TlImage(offsetof(FxModelParams, scale_speed.z), 0x82024170),
                              TlImage(offsetof(FxModelParams, scale_speed.w), kTlOne),
                              TlImage(offsetof(FxModelParams, colour_a.x), kTlOne),
                              TlImage(offsetof(FxModelParams, colour_a.y), 0x820009F8),
                              TlImage(offsetof(FxModelParams, colour_a.z), 0x82000A00),
                              TlImage(offsetof(FxModelParams, colour_b.x), kTlOne),
                              TlImage(offsetof(FxModelParams, colour_b.y), 0x82000A04),
                              TlImage(offsetof(FxModelParams, colour_b.z), kTlZero),
                              TlImage(offsetof(FxModelParams, life), kTlOne),
                              TlImage(offsetof(FxModelParams, life_rate), 0x8202414C),
                              TlWord(offsetof(FxModelParams, frame), 2),
                              TlHalf(offsetof(FxModelParams, blend), 1),
                              TlHalf(offsetof(FxModelParams, flags), 4),
                              TlPoint(offsetof(FxModelParams, position), 14)};
// Two sprites and then two models on each new frame. kModels, not kModelsAlong, gives the models
// directions of their own.
constexpr std::array<TimelineBurst, 2> kBurstsF = {{{S::kSprites, 2, kTlF1}, {S::kModels, 2, kTlF2}}};

// Timeline H: a sprite at each tip, then a model at each.
constexpr std::array kTlH1 = EmitterRows(0);
// There is no position row: TimelineBurstSpawnAt writes each tip into the start of the block.
// colour_a is 0 in x, y and z, so only colour_b brings in any colour.
constexpr std::array kTlH2 = {TlImage(offsetof(FxModelParams, lifetime), 0x82000984),
                              TlImage(offsetof(FxModelParams, spin_speed), 0x820009E0),
                              TlImage(offsetof(FxModelParams, scale.x), 0x82024194),
                              TlImage(offsetof(FxModelParams, scale.y), 0x820009FC),
                              TlImage(offsetof(FxModelParams, scale.z), 0x820009FC),
                              TlImage(offsetof(FxModelParams, scale.w), kTlOne),
                              TlImage(offsetof(FxModelParams, scale_speed.x), 0x82023EFC),
                              TlImage(offsetof(FxModelParams, scale_speed.y), 0x82024190),
                              TlImage(offsetof(FxModelParams, scale_speed.z), 0x82024190),
                              TlImage(offsetof(FxModelParams, scale_speed.w), kTlOne),
                              TlImage(offsetof(FxModelParams, colour_a.x), kTlZero),
                              TlImage(offsetof(FxModelParams, colour_a.y), kTlZero),
                              TlImage(offsetof(FxModelParams, colour_a.z), kTlZero),
                              TlImage(offsetof(FxModelParams, colour_b.x), kTlOne),
                              TlImage(offsetof(FxModelParams, colour_b.y), kTlOne),
                              TlImage(offsetof(FxModelParams, colour_b.z), 0x820009FC),
                              TlImage(offsetof(FxModelParams, life), kTlOne),
                              TlImage(offsetof(FxModelParams, life_rate), 0x82024144),
                              TlWord(offsetof(FxModelParams, frame), 3),
                              TlHalf(offsetof(FxModelParams, blend), 1),
                              TlHalf(offsetof(FxModelParams, flags), 4)};
// The counts are per position. With two tips, one sprite and one model each make four effects on a
// new frame.
constexpr std::array<TimelineBurst, 2> kBurstsH = {{{S::kSprites, 1, kTlH1}, {S::kModels, 1, kTlH2}}};
// How far beyond points 10 and 11 the tips of H lie.
constexpr uint32_t kEmitTipLength = 0x820009E0;

// out = point `to` moved the tip length further along the segment from point `from`.
void SegmentTip(uint32_t out, const FighterWork& f, int32_t from, int32_t to) {
  // A guest stack vector, because the vector helpers work on guest addresses.
  rex::GuestLocal<Vec4> d;
  // The address is taken from `f` itself, so `f` must refer to the fighter's record in guest
  // memory, not to a host copy.
  const uint32_t end = rex::GuestAddressOf(&f.ref_points[to]);
  VecSubTo(d.address(), end, rex::GuestAddressOf(&f.ref_points[from]));
  // Only the direction of the segment is kept; its length is replaced by the tip length L. From
  // (0, 0, 0) to (0, 3, 0), the offset becomes (0, L, 0) and the tip (0, 3 + L, 0).
  VecSetLengthTo(d.address(), d.address(), qvr1::fx::FxImageFloat(kEmitTipLength));
  VecCopy(out, end);
  VecAdd(out, d.address());
}

// The bursts on each call whose whole age has moved on.
void EachFrameBursts(uint32_t node, TimelineOwner owner, std::span<const TimelineBurst> bursts) {
  const std::optional<int32_t> frame = TimelineFrame(node);
  // The test for a frame must stand first, since an empty optional can't be read. On calls without
  // a new frame no window is opened.
  if (frame && TimelineNewFrame(node, *frame)) TimelineBurstsSpawn(node, owner, bursts);
}

}  // namespace

// The effects are owned by the node's own id, yet reference point 14 is still read from the node's
// fighter.
void FxTimelineF(uint32_t node) { EachFrameBursts(node, TimelineOwner::kNode, kBurstsF); }
void FxTimelineH(uint32_t node) {
  const std::optional<int32_t> frame = TimelineFrame(node);
  // The same check as in EachFrameBursts, made before the tips so that they are computed only when
  // something will be spawned.
  if (!frame || !TimelineNewFrame(node, *frame)) return;
  // TimelineBurstSpawnAt opens no window, so this one has to be in place before the loop and last
  // through it.
  const TimelineWindow window(node, TimelineOwner::kFighter);
  const uint32_t fighter = TimelineFighter(node);
  const FighterWork& f = FxFighterAt(fighter);
  rex::GuestLocal<std::array<Vec4, 2>> tips;
  // Each tip extends its own segment: 8 to 10 for the first, 9 to 11 for the second. Swapping the
  // two numbers would put the tip beyond the other end.
  SegmentTip(rex::GuestAddressOf(&(*tips)[0]), f, 8, 10);
  SegmentTip(rex::GuestAddressOf(&(*tips)[1]), f, 9, 11);
  // The place holds only a span of the tips, which live until the function returns. Its axis and
  // colours stay at their defaults, so kTlH1 keeps colour row 0.
  for (const TimelineBurst& burst : kBurstsH) TimelineBurstSpawnAt(burst, {*tips}, fighter);
}
void FxTimelineI(uint32_t node) { EachFrameBursts(node, TimelineOwner::kFighter, kBurstsI); }
void FxTimelineJ(uint32_t node) { EachFrameBursts(node, TimelineOwner::kFighter, kBurstsJ); }
// Shares its reference point with J but gives the effects to the node's id, where J gives them to
// the fighter's player.
void FxTimelineQ(uint32_t node) { EachFrameBursts(node, TimelineOwner::kNode, kBurstsQ); }

// Each handler is registered under its own guest address, so name and address must stay paired; a
// swap would run one timeline's bursts in place of another's.
REX_FUNC_AT(FxTimelineF, 0x820FEF78);
REX_FUNC_AT(FxTimelineH, 0x820FFBB0);
REX_FUNC_AT(FxTimelineI, 0x820FFEA8);
REX_FUNC_AT(FxTimelineJ, 0x82100010);
REX_FUNC_AT(FxTimelineQ, 0x82100790);
