/*
 * Shows the picture of a skill beside the player's skill entry. The event handler finds the image,
 * lays out slots 45 to 48 around the entry's position and starts a task holding what the drawing
 * needs. The task draws shaped copies of those slots each frame, fades in the icons of the entries
 * concerned and ends at a fixed frame. The newest task of a player owns the player's slot, and an
 * older one that still runs no longer draws.
 */
#include "game/battle/events/skill_banner.h"

#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/events/banner_constants.h"
#include "game/battle/events/banner_conventions.h"
#include "game/battle/events/banner_handlers.h"
#include "game/battle/events/banner_shapes.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/hud_sprite.h"
#include "game/battle/hud/player_status.h"
#include "game/battle/hud/status_files.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/state/draw_state.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/scene/object_draw/object_draw.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

namespace kb = banner_constants;

// The first five are 16-bit words packed two bytes apart, so they must be read and written as
// int16_t; a wider write would spill into the next one. The image address at 60 takes 32 bits.
constexpr uint32_t kSkillCount = 48;
constexpr uint32_t kSkillPlayer = 50;
constexpr uint32_t kSkillId = 52;
constexpr uint32_t kSkillEntry = 54;
constexpr uint32_t kSkillSource = 56;
constexpr uint32_t kSkillImageData = 60;
// Entry and label slots run in parallel: entry 2 has its icon in slot 32 and its label in slot 39.
constexpr int32_t kSkillEntrySlot = 30;
constexpr int32_t kSkillLabelSlot = 37;
constexpr int32_t kSkillImageSlot = 45;
constexpr int32_t kSkillLeftSlot = 46;
constexpr int32_t kSkillBackingSlot = 47;
constexpr int32_t kSkillRightSlot = 48;
// The factor that places the image around its anchor on side 0, shared with the HUD's half factor.
constexpr float kSkillSide0Factor = hud_constants::kHudAlpha;

// The task's words as they were when the run began. The count is written back only at the end of
// the run, so the fade and the drawing see the same t.
struct SkillBanner {
  int32_t t;
  int32_t player;
  int16_t skill;
  int32_t entry;
};
SkillBanner SkillBannerOf(uint32_t task) {
  return {BannerWord<int16_t>(task, kSkillCount), BannerWord<int16_t>(task, kSkillPlayer),
          BannerWord<int16_t>(task, kSkillId), BannerWord<int16_t>(task, kSkillEntry)};
}

int32_t SkillEntryCount(const PlayerStatus& s) {
  return StatusEntryCount(*rex::GuestPtr<PlayerSkillRecord>(s.setup_record));
}

// Sets the alpha of both slots of each entry, from the banner's own on, that `shows` picks.
template <typename Shows>
void SkillIconsAlpha(const SkillBanner& b, const PlayerStatus& s, float alpha, Shows shows) {
  // Starts at the banner's own entry, so the entries before it keep their alpha.
  for (int32_t j = b.entry; j < SkillEntryCount(s); ++j) {
    if (!shows(j)) continue;
    HudSlot(s.side, kSkillEntrySlot + j).colour.w = alpha;
    HudSlot(s.side, kSkillLabelSlot + j).colour.w = alpha;
  }
}

// Copies of slots `first`..`last` shaped by `entry` at frame t and drawn.
void SkillDrawShaped(int32_t side, uint32_t entry, int32_t first, int32_t last, int32_t t) {
  if (entry == 0u) return;
  // The shape works on a copy, so its animation never reaches the HUD slot and each frame starts
  // from the same layout.
  rex::GuestLocal<HudElement> object;
  BannerShape shape(object.address(), kb::kSkillChannels);
  // Evaluated once for the frame and then applied to each slot's copy, which keeps the pieces in
  // step.
  shape.Evaluate(entry, static_cast<float>(t));
  for (int32_t slot = first; slot <= last; ++slot) {
    *object = HudSlot(side, slot);
    shape.Apply();
    ObjectDrawByKind(object.address(), 1);
  }
}

void SkillDraw(uint32_t task, const SkillBanner& b, const PlayerStatus& s) {
  *gDrawAuxFlag = 1u;
  TaskSetCurrentData(gHudResources->sprite_data, hud_constants::kHudSpriteSelector);
  // The frame pieces and the backing, slots 46 to 48, go first, and the picture in slot 45 is
  // drawn after them.
  SkillDrawShaped(s.side, HudShapeEntry(kb::kSkillPieceShape), kSkillLeftSlot, kSkillRightSlot, b.t);
  *gDrawAuxFlag = 0u;
  // A nonzero source picks the common selector. Otherwise the character number counts steps from a
  // base: character 3 uses the base plus three steps.
  const uint32_t selector =
      BannerWord<int16_t>(task, kSkillSource) != 0
          ? kb::kSkillCommonSelector
          : kb::kSkillCharacterSelector + kb::kSkillCharacterSelectorStep * static_cast<uint32_t>(int32_t{s.character});
  // The pieces come from the HUD's sprite data and the picture from the image data the lookup
  // found, so the current data has to be switched between the two draws.
  TaskSetCurrentData(BannerWord<uint32_t>(task, kSkillImageData), selector);
  SkillDrawShaped(s.side, HudShapeEntry(kb::kSkillImageShape), kSkillImageSlot, kSkillImageSlot, b.t);
}

}  // namespace

void BattleEventSkillBanner(uint32_t args) {
  const BattleEventArgs& event = *rex::GuestPtr<BattleEventArgs>(args);
  const int32_t player = static_cast<int32_t>(uint32_t{event.word[0]});
  const int32_t skill = static_cast<int32_t>(uint32_t{event.word[1]});
  const int32_t entry = static_cast<int32_t>(uint32_t{event.word[2]});
  PlayerStatus* status = StatusOfPlayer(player);
  // The entry is added to a slot number below, so it must lie from 0 to kSkillSlots - 1.
  if (status == nullptr || entry < 0 || entry >= kSkillSlots) {
    BattleLog().error("battle: the skill banner names player {} and entry {}, which the HUD does not have; ignored",
                      player, entry);
    return;
  }
  rex::GuestLocal<HudImageRef> found;
  StatusLookupImage(player, skill, found.address());
  // No image for the skill simply means no banner; only an index without a record is logged.
  if (found->data == 0u) return;
  const uint32_t record = SpriteSheetImageRecordOf(found->data, found->index);
  if (record == 0u) {
    BattleLog().error("battle: the status file has no image {} for skill {}; no skill banner", int16_t{found->index},
                      skill);
    return;
  }
  const SpriteImageRecord& image = *rex::GuestPtr<SpriteImageRecord>(record);
  const float w = image.width;
  const float h = image.height;
  const int32_t side = status->side;
  // On side 0 an image 100 wide gives 50, which moves the whole group by 50 and each end piece
  // outward by 50.
  const float half = w * (side == 0 ? kSkillSide0Factor : kb::kSkillSide1Factor);

  const HudElement& anchor = HudSlot(side, kSkillEntrySlot + entry);
  rex::GuestLocal<Vec4> at;
  *at = anchor.position;
  // Works on the copy, so the entry's own slot keeps its position.
  HudAdjustPosition(at.address(), anchor.flags, HudElementPlayer(anchor));
  at->x = at->x + half;
  const Vec4 pos = *at;

  const HudRect& left = gHudObjects->blocks_b[side][kSkillLeftSlot];
  const HudRect& right = gHudObjects->blocks_b[side][kSkillRightSlot];
  const Vec4 image_corner0{kb::kSkillSide1Factor * w, kb::kSkillSide1Factor * h, 0.0f, 1.0f};
  const Vec4 image_corner1{kSkillSide0Factor * w, kSkillSide0Factor * h, 0.0f, 1.0f};
  HudElement& left_piece = HudSlot(side, kSkillLeftSlot);
  left_piece.position = pos;
  // Both corners shift by the same amount, so the end piece keeps its width and only makes room
  // for the picture.
  left_piece.corner0 = Vec4{left.x0 - half, left.y0, 0.0f, 1.0f};
  left_piece.corner1 = Vec4{left.x1 - half, left.y1, 0.0f, 1.0f};
  HudElement& backing = HudSlot(side, kSkillBackingSlot);
  // The backing takes the picture's corners and so covers exactly its area.
  backing.position = pos;
  backing.corner0 = image_corner0;
  backing.corner1 = image_corner1;
  HudElement& right_piece = HudSlot(side, kSkillRightSlot);
  right_piece.position = pos;
  right_piece.corner0 = Vec4{right.x0 + half, right.y0, 0.0f, 1.0f};
  right_piece.corner1 = Vec4{right.x1 + half, right.y1, 0.0f, 1.0f};
  HudElement& picture = HudSlot(side, kSkillImageSlot);
  picture.texture_index = found->index;
  picture.position = pos;
  picture.corner0 = image_corner0;
  picture.corner1 = image_corner1;
  picture.tex_coord0 = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  // Texture coordinates run over the image's width and height, not from 0 to 1.
  picture.tex_coord1 = Vec4{w, h, 1.0f, 1.0f};

  const uint32_t task =
      BattleTaskCreate(rex::GuestAddressOfFunction<&SkillBannerTask>(), kBannerSkillTask, "HudSkillBanner");
  if (task == 0u) return;
  // Replaces an earlier banner's task without killing it. That task finds it is no longer in the
  // slot, stops drawing the slots laid out anew here, and runs to its end.
  BannerSlots().skill_tasks[player] = task;
  BannerWord<int16_t>(task, kSkillCount) = 0;
  BannerWord<int16_t>(task, kSkillPlayer) = static_cast<int16_t>(player);
  BannerWord<int16_t>(task, kSkillId) = static_cast<int16_t>(skill);
  BannerWord<int16_t>(task, kSkillEntry) = static_cast<int16_t>(entry);
  BannerWord<int16_t>(task, kSkillSource) = found->source;
  BannerWord<uint32_t>(task, kSkillImageData) = found->data;
}

void SkillBannerTask(uint32_t task) {
  const SkillBanner b = SkillBannerOf(task);
  PlayerStatus& s = *StatusOfPlayer(b.player);
  // Read once, so the fade and the count follow the same answer within a run.
  const bool stopped = BannerStopped();
  rex::be<uint32_t>& slot = BannerSlots().skill_tasks[b.player];
  if (!stopped && b.t >= kb::kSkillIconFadeFrame) {
    const auto holds_skill = [&](int32_t j) { return StatusGetEntryValue(b.player, j) == b.skill; };
    if (b.t < kb::kSkillLastFrame) {
      const float u = BannerPhaseOf(b.t).u;
      // The banner's own entry fades in whatever it holds; a later entry joins only if it holds
      // the same skill.
      SkillIconsAlpha(b, s, u, [&](int32_t j) { return j == b.entry || holds_skill(j); });
    } else {
      // Sets the full alpha outright, since the last fade frame need not have reached 1.
      SkillIconsAlpha(b, s, 1.0f, holds_skill);
      // entry_skill is cleared only if the release succeeds, so it hangs on this task's hold on
      // the slot.
      if (BannerReleaseSlot(slot, task)) s.entry_skill = 0;
      TaskKill(task);
      // Leaves before the drawing, so the last frame is not shown.
      return;
    }
  }
  {
    // The scope ends the layout offset right after the drawing, before the count is stored.
    const BannerLayoutOffset bracket;
    if (BattleIf().hud_enabled != 0 && slot == task) SkillDraw(task, b, s);
  }
  // While stopped the banner is still drawn, at the frame it had reached.
  if (!stopped) BannerWord<int16_t>(task, kSkillCount) = static_cast<int16_t>(BannerNext(b.t));
}

REX_FUNC(SkillBannerTask);
REX_FUNC(BattleEventSkillBanner);
