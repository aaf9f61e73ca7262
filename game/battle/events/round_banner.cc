/*
 * Plays the full-screen round calls. The event handler turns the event id into a call number,
 * makes sure the shape lists exist in guest memory, checks the call's shapes and starts a task
 * that carries the list's address and length. The task draws the listed shapes every frame, each
 * twice, as a shadow and then as itself, and ends once the first shape has played out. Drawing
 * changes the first draw mode word, which RoundDraw saves before the loop and puts back after it.
 */
#include "game/battle/events/round_banner.h"

#include <algorithm>

#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/events/banner_conventions.h"
#include "game/battle/events/banner_handlers.h"
#include "game/battle/events/banner_shapes.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/hud_sprite.h"
#include "game/battle/state/battle_events.h"
#include "game/core/math/guest_float.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/state/draw_state.h"
#include "game/scene/object_draw/object_draw.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

// Offsets of the task's own words; the event handler fills them before RoundBannerTask reads them.
constexpr uint32_t kRoundList = 52;
constexpr uint32_t kRoundCount = 56;
constexpr uint64_t kRoundShadowState = 68;
// The first draw mode word of the shadow and of the shape: the bits each clears, then sets.
constexpr uint32_t kShadowModeKeep = 0xFFFFF01Fu & 0xFFFDFFFFu;
// With the mask above, the shadow clears bits 5 to 11 and 17 and sets bits 4, 16 and 18.
constexpr uint32_t kShadowModeSet = 0x00050010u;
constexpr uint32_t kShapeModeKeep = 0xFFFFF00Fu & 0xFFFBFFFFu;
// With the mask above, the shape clears bits 4 to 11 and 18 and sets bits 16 and 17, which also
// removes what the shadow pass set in bits 4 and 18.
constexpr uint32_t kShapeModeSet = 0x00030000u;
constexpr int32_t kAlphaReferenceTop = 0xFF;
constexpr uint32_t kAlphaReferenceShift = 4;

// Big-endian copy of the constant lists in guest memory, so that a task can hold a list's guest
// address. Rows have equal length; the call's count says how many entries are in use.
struct RoundCallLists {
  rex::be<int16_t> entries[banner_constants::kRoundCalls][banner_constants::kRoundCallLongest];
};

}  // namespace

REX_GLOBAL(BattleRoundCallWords, gBattleRoundCallWords);
REX_GLOBAL(RoundCallLists, gBattleRoundCallLists);

void BattleRoundCallWordsFill() {
  // The first address doubles as the mark that the table is filled, since it is nonzero from then
  // on.
  if (gBattleRoundCallWords->list[0] != 0u) return;
  for (int32_t call = 0; call < banner_constants::kRoundCalls; ++call) {
    for (int32_t i = 0; i < banner_constants::kRoundCallLongest; ++i)
      gBattleRoundCallLists->entries[call][i] = banner_constants::kRoundCallLists[call].entries[i];
    gBattleRoundCallWords->list[call] = rex::GuestAddressOf(&gBattleRoundCallLists->entries[call][0]);
  }
}

namespace {

// Entries are two bytes wide: entry 3 is read at list + 6.
int16_t RoundListEntry(uint32_t list, int32_t i) { return rex::Load<int16_t>(list + 2u * static_cast<uint32_t>(i)); }

// One listed shape: its shadow, then the shape itself over it.
void RoundDrawShape(HudElement& o, uint32_t object) {
  // The shadow pass overwrites these fields, so they are kept here and written back for the shape
  // pass.
  const Vec4 position = o.position;
  const Vec4 colour = o.colour;
  const uint32_t draw_flags = o.draw_flags;
  const uint64_t state = o.batch_state;
  const float alpha = colour.w;

  gDrawModeWords->word[0] = (gDrawModeWords->word[0] & kShadowModeKeep) | kShadowModeSet;
  o.position = Vec4{position.x + banner_constants::kRoundShadowShift, position.y + banner_constants::kRoundShadowShift,
                    position.z + banner_constants::kRoundShadowDepth, position.w};
  o.colour = Vec4{0.0f, 0.0f, 0.0f, alpha * banner_constants::kRoundShadowAlpha};
  // Only the draw state bits are replaced; the element's other flags hold for the shadow too.
  o.draw_flags = (draw_flags & ~kElementDrawStateMask) | kElementDrawNoState;
  o.batch_state = kRoundShadowState;
  ObjectDrawByKind(object, 1);

  // An alpha above 1.0 in the shape data would carry into the mode bits above the reference: it saturates.
  const int32_t reference =
      std::clamp(qvr1::gf::ToInt32Saturating(alpha * banner_constants::kRoundAlphaReference), 0, kAlphaReferenceTop);
  // The reference fills bits 4 to 11, just those the mask cleared: 0x80 becomes 0x800, and the top
  // value 0xFF becomes 0xFF0.
  gDrawModeWords->word[0] = (gDrawModeWords->word[0] & kShapeModeKeep) | kShapeModeSet |
                            (static_cast<uint32_t>(reference) << kAlphaReferenceShift);
  o.position = Vec4{position.x, position.y, position.z + 1.0f, position.w};
  o.colour = colour;
  o.draw_flags = draw_flags;
  o.batch_state = state;
  ObjectDrawByKind(object, 1);
}

void RoundDraw(uint32_t list, int32_t count, int32_t t) {
  rex::GuestLocal<HudElement> object;
  HudElement& o = *object;
  o = BannerShapeElement();
  BannerShape shape(object.address(), kShapeApplyAll);
  HudSetDrawStateCached(0);
  *gDrawAuxFlag = 0u;
  TaskSetCurrentData(gHudResources->sprite_data, hud_constants::kHudSpriteSelector);
  // Taken before the loop because every drawn shape rewrites this word.
  const uint32_t saved_mode = gDrawModeWords->word[0];
  // Runs backwards, so the first listed shape is drawn last.
  for (int32_t i = count - 1; i >= 0; --i) {
    const uint32_t entry = HudShapeEntry(RoundListEntry(list, i));
    // An absent shape is skipped and the others are still drawn.
    if (entry == 0u) continue;
    shape.Evaluate(entry, static_cast<float>(t));
    shape.Apply();
    RoundDrawShape(o, object.address());
  }
  DrawSwapModeWord(0, saved_mode);
  HudSetDrawStateCached(1);
}

}  // namespace

void BattleEventRoundBanner(uint32_t /*args*/) {
  // The id itself picks the list: event 7 is call 0 and event 17 is call 10.
  const int32_t call = *gBattleEventId - kEventRoundCall;
  if (call < 0 || call >= banner_constants::kRoundCalls) {
    BattleLog().error("battle: event {} is no round call; no banner", int32_t{*gBattleEventId});
    return;
  }
  BattleRoundCallWordsFill();
  const uint32_t list = gBattleRoundCallWords->list[call];
  const int32_t count = banner_constants::kRoundCallLists[call].count;
  // The banner's length is its first shape's: without it the banner could not end.
  for (int32_t i = 0; i < count; ++i) {
    // Only a missing first shape cancels the banner; RoundDraw passes over a later one.
    if (HudShapeEntryChecked(RoundListEntry(list, i), "round banner") == 0u && i == 0) return;
  }
  const uint32_t task = BattleTaskCreate(rex::GuestAddressOfFunction<&RoundBannerTask>(), kBannerSlideTask, "HudRound");
  if (task == 0u) return;
  BannerFrame(task) = 0;
  BannerWord<uint32_t>(task, kRoundList) = list;
  BannerWord<int32_t>(task, kRoundCount) = count;
}

void RoundBannerTask(uint32_t task) {
  const BannerLayoutOffset bracket;
  const uint32_t list = BannerWord<uint32_t>(task, kRoundList);
  const int32_t count = BannerWord<int32_t>(task, kRoundCount);
  RoundDraw(list, count, BannerFrame(task));
  // Drawing comes before the count moves, so frame 0 is shown. A stop holds the count while the
  // picture stays up.
  if (!BannerStopped()) BannerAdvance(task);
  const uint32_t first = HudShapeEntry(RoundListEntry(list, 0));
  const int32_t t = BannerFrame(task);
  // The shape is looked up anew on every run, and without it there is no length to end on, so the
  // task ends at once.
  if (first == 0u) {
    TaskKill(task);
    return;
  }
  const ShapeEntry& e = *rex::GuestPtr<ShapeEntry>(first);
  // Both periods must have passed: with 40 and 60 the banner ends when the count reaches 60.
  if (t >= e.frame_period && t >= e.part_period) TaskKill(task);
}

REX_FUNC(RoundBannerTask);
REX_FUNC(BattleEventRoundBanner);
