/*
 * Builds the skill card out of tasks and starts its movements. SkillCardCreate fills gSkillCard,
 * makes the elements as pairs of tasks (one advances the animation, one draws), then the overlays,
 * and last the controller, which starts idle. Show, Hide and Flip move nothing themselves: they
 * write a speed and a mode into the controller's work and give it an update function that runs
 * until the card settles. A non-zero tasks[0] is the sign that a card exists, so creation must
 * come before these calls; SkillCardEnd and SkillCardReset clear it again.
 */
#include "game/frontend/widgets/skill_card.h"

#include <iterator>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/widgets/constants.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/frontend/widgets/skill_card_parts.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL_AT(SkillCard, gSkillCard, 0x8249BC80);

namespace {

using namespace widgets;

// One element slot: its sprite (the main and effect slots choose theirs), face mask and whether its part track is held.
struct SkillCardSlotRow {
  int32_t slot;
  int32_t sprite;
  // Bit f lets the element draw while face f is up: 1 front only, 2 back only, 3 both.
  uint16_t face_mask;
  bool part_held;
};
// In row order: row r gets priorities base + 1 + r (animation) and base + 18 + r (element); slot 9 is never made.
constexpr SkillCardSlotRow kSkillCardRows[] = {
    {1, 0, 3, false},  {11, 27, 3, false}, {2, 10, 1, true},  {3, 11, 1, true}, {4, 12, 1, true},   {5, 13, 2, true},
    {6, 14, 1, false}, {7, 15, 1, false},  {8, 23, 1, false}, {9, 0, 0, false}, {10, 24, 3, false},
};
constexpr int32_t kSkillCardEffectLoop = 28;

uint32_t SkillCardTaskCreate(uint32_t update, uint32_t priority, const char* name) {
  return TaskCreateNamed(update, 0, priority, kSkillCardGroupBits, kSkillCardClassBits, name);
}

// Whether the slot's element shows on this record.
bool SkillCardSlotShown(int32_t slot, const SkillRecord& r) {
  // Without a variant, slots 6, 7 and 8 are all hidden. With one, slot 7 shows and card_bits
  // decides the other two: 0x8 set and 0x4 clear shows both, 0xC shows 6 but not 8.
  const bool variant = SkillVariant(r) != 0;
  switch (slot) {
    case 6:
      return variant && (r.card_bits & 0x8) != 0;
    case 7:
      return variant;
    case 8:
      return variant && (r.card_bits & 0x4) == 0;
    case 10:
      return r.card_kind != kSkillKindOneFaced;
    default:
      return true;
  }
}

// The card's operations need its controller; without a card they log and do nothing.
bool SkillCardPresent(const char* operation) {
  if (gSkillCard->tasks[0] != 0) return true;
  rex::log::Get("frontend").error("{}: there is no skill card", operation);
  return false;
}

}  // namespace

// Reads through the stored guest address each time and copies nothing, so the record must stay in
// place as long as the card can still flip.
const SkillRecord& SkillCardRecord() { return *rex::GuestPtr<SkillRecord>(gSkillCard->record); }

int32_t SkillCardMainSprite(int32_t face) {
  const SkillRecord& r = SkillCardRecord();
  // Colour 3 gives sprite 6 for the front and 7 for the back. One-faced cards start at 8, just
  // past that last pair.
  return (r.card_kind == kSkillKindOneFaced ? 8 : 2 * SkillCardColour(r)) + face;
}

SkillCardControl& SkillCardControlWork() {
  // Valid only while tasks[0] is non-zero, which is why Show, Hide and Flip test for a card first.
  return *rex::GuestPtr<SkillCardControl>(gSkillCard->tasks[0] + kSpriteTaskWorkOffset);
}

// A task does whatever its update function does, so storing another one here is how the card
// starts, parks and switches its tasks.
void SkillCardTaskSetState(uint32_t task, uint32_t update) { rex::GuestPtr<TaskRecord>(task)->update = update; }

void SkillCardElementSet(uint32_t anim, uint32_t element, int32_t sprite) {
  SkillCardSpriteDescInit(element + kSpriteTaskWorkOffset, 0, sprite);
  SpriteAnimWorkSet(anim, element, 0, 0, 0);
  rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset)->word = 0;
}

void SkillCardSpriteDescInit(uint32_t desc, int32_t set, int32_t image) {
  SpriteDescInitOver(gSkillCard.address() + offsetof(SkillCard, sprite_set), desc, set, image);
}

void SkillCardSpriteAnimTask(uint32_t task) {
  SpriteAnimTaskOver(gSkillCard.address() + offsetof(SkillCard, sprite_set), task);
}

void SkillCardCreate(uint32_t record, uint32_t sprite_set, uint32_t sheet_a, uint32_t sheet_b, uint32_t base_priority,
                     int32_t with_effect) {
  SkillCard& card = *gSkillCard;
  card.sheet_a = sheet_a;
  card.sheet_b = sheet_b;
  card.sprite_set = sprite_set;
  card.record = record;
  card.base_priority = base_priority;
  // Zero scale keeps the card invisible until a zoom raises it. These two floats and the two ones
  // below are the block that the element tasks hand to the draw list.
  card.scale_x = 0.0f;
  card.scale_y = 0.0f;
  card.one_8 = 1.0f;
  card.one_12 = 1.0f;
  const SkillRecord& r = SkillCardRecord();

  // The card's centre: the first position key of the main sprite, at depth 0.
  const uint32_t entries = rex::GuestPtr<SpriteSheet>(sprite_set)->image_table;
  const auto entry_of = [entries](int32_t sprite) {
    return rex::GuestPtr<ShapeEntry>(entries + static_cast<uint32_t>(sprite) * sizeof(ShapeEntry));
  };
  // The other elements and the overlays are placed relative to this point, so it is taken before
  // any of them is made. The depth is cleared because each kind sets its own.
  Vec4 centre = rex::GuestPtr<ShapeFrameKey>(entry_of(SkillCardMainSprite(0))->frame_keys)->position;
  centre.z = 0.0f;

  for (uint32_t row = 0; row < std::size(kSkillCardRows); ++row) {
    const SkillCardSlotRow& s = kSkillCardRows[row];
    // The row is skipped but still counts, so slot 10 in row 10 keeps base + 11 and base + 28, and
    // base + 10 and base + 27 stay free.
    if (s.slot == 9) continue;
    const uint32_t element = SkillCardTaskCreate(rex::GuestAddressOfFunction<&SkillCardStateElement>(),
                                                 base_priority + 18 + row, kSkillCardElementName);
    const uint32_t anim = SkillCardTaskCreate(rex::GuestAddressOfFunction<&SkillCardSpriteAnimTask>(),
                                              base_priority + 1 + row, kSkillCardAnimName);
    // A lone half of a pair is useless, so the survivor is killed as well.
    if (element == 0 || anim == 0) {
      if (element != 0) TaskKill(element);
      if (anim != 0) TaskKill(anim);
      continue;  // the task manager logged the refusal; the card goes without this element
    }
    // Only the animation task is recorded. The drawing task is reached later through the target
    // field in the animation's work.
    card.tasks[s.slot] = anim;
    SpriteElementWork& work = *rex::GuestPtr<SpriteElementWork>(element + kSpriteTaskWorkOffset);
    work.desc.package = sheet_a;
    work.desc.package_param = kSkillCardSheetParam;
    // Rows 0 and 1 start at the origin: the main sprite's own key already holds the centre, and
    // the effect gets its own position further down.
    work.position = row >= 2 ? Vec4{centre.x, centre.y, 0.0f, centre.w} : Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    // Slot 7 picks its image by variant, so variant 2 shows sprite 17. Sprite 15 itself is never
    // seen, as variant 0 hides the slot.
    const int32_t sprite = s.slot == 1 ? SkillCardMainSprite(0) : s.slot == 7 ? s.sprite + SkillVariant(r) : s.sprite;
    SkillCardElementSet(anim, element, sprite);
    rex::Store<uint16_t>(element + kSpriteTaskWorkOffset + 2, s.face_mask);
    SpriteAnimWork& a = *rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset);
    // With a step of zero the part clock stays where it is put, which turns track B into a
    // selector for the colour. It has to follow SkillCardElementSet, which sets the animation up
    // afresh.
    if (s.part_held) {
      a.clock_b = r.card_kind == kSkillKindOneFaced ? kSkillCardOneFacedPart : static_cast<float>(SkillCardColour(r));
      a.step_b = 0.0f;
    }
    // This is settled once, from the record as it is at creation; the later operations do not
    // bring a hidden element back.
    if (!SkillCardSlotShown(s.slot, r)) SkillCardTaskSetState(element, rex::GuestAddressOfFunction<&StubNoOp>());
    if (s.slot == kSkillCardEffectSlot) {
      // Play mode -1 plays sprite 27 once and then goes over to the queued sprite 28.
      a.mode = -1;
      a.queued_set = 0;
      a.queued_image = kSkillCardEffectLoop;
      work.position = Vec4{kSkillCardEffectX, kSkillCardEffectY, kSkillCardEffectZ, 1.0f};
      // Both tasks are parked here and woken when the zoom-in completes. Without the effect they
      // are killed and the slot is zeroed, and that zero makes the zoom state and SkillCardHide
      // pass over it.
      if (with_effect != 0) {
        SkillCardTaskSetState(anim, rex::GuestAddressOfFunction<&StubNoOp>());
        SkillCardTaskSetState(element, rex::GuestAddressOfFunction<&StubNoOp>());
      } else {
        TaskKill(anim);
        TaskKill(element);
        card.tasks[kSkillCardEffectSlot] = 0;
      }
    }
  }

  centre.z = kSkillCardOverlayDepth;
  for (int32_t i = 0; i < kSkillCardOverlayCount; ++i) {
    const uint32_t overlay = SkillCardTaskCreate(rex::GuestAddressOfFunction<&SkillCardStateOverlay>(),
                                                 base_priority + 1, kSkillCardAnimName);
    card.tasks[kSkillCardFirstOverlay + i] = overlay;
    if (overlay == 0) continue;
    SkillCardOverlay& o = *rex::GuestPtr<SkillCardOverlay>(overlay + kSpriteTaskWorkOffset);
    o.sheet = sheet_b;
    o.sheet_param = kSkillCardOverlayParam;
    o.image = i;
    // Images 0 to 2 belong to the front and 3 and 4 to the back.
    o.face_mask = i <= 2 ? 1u : 2u;
    o.centred = i == 0 ? 1u : 0u;
    o.centre = centre;
    o.offset = Vec4{kSkillCardOverlayOffsets[i][0], kSkillCardOverlayOffsets[i][1], kSkillCardOverlayZ, 1.0f};
  }

  const uint32_t control =
      SkillCardTaskCreate(rex::GuestAddressOfFunction<&StubNoOp>(), base_priority, kSkillCardControlName);
  card.tasks[0] = control;
  card.face = 0;
  // With no controller tasks[0] stays 0, so Show, Hide and Flip refuse and the elements remain at
  // zero scale.
  if (control == 0) return;
  SkillCardControl& c = SkillCardControlWork();
  c.amount = 0.0f;
  c.speed = 0.0f;
  c.mode = kSkillCardAtRest;
}

void SkillCardShow() {
  if (!SkillCardPresent("SkillCardShow")) return;
  SkillCardControl& c = SkillCardControlWork();
  // The open amount is left alone, so showing a card that is still closing reopens it from its
  // present size.
  c.speed = kSkillCardZoomInSpeed;
  c.mode = kSkillCardZooming;
  SkillCardTaskSetState(gSkillCard->tasks[0], rex::GuestAddressOfFunction<&SkillCardStateZoom>());
}

void SkillCardHide() {
  if (!SkillCardPresent("SkillCardHide")) return;
  SkillCardControl& c = SkillCardControlWork();
  c.speed = kSkillCardZoomOutSpeed;
  c.mode = kSkillCardZooming;
  const uint32_t anim = gSkillCard->tasks[kSkillCardEffectSlot];
  if (anim != 0) {
    const uint32_t element = rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset)->target;
    // The closing sprite replaces whatever the effect was playing. Its drawing task uses
    // SpriteDescDrawTask, which is not given the card's scale, so it does not shrink along with
    // the card.
    SkillCardElementSet(anim, element, kSkillCardEffectClose);
    SkillCardTaskSetState(anim, rex::GuestAddressOfFunction<&SkillCardSpriteAnimTask>());
    SkillCardTaskSetState(element, rex::GuestAddressOfFunction<&SpriteDescDrawTask>());
  }
  SkillCardTaskSetState(gSkillCard->tasks[0], rex::GuestAddressOfFunction<&SkillCardStateZoom>());
}

void SkillCardFlip(int32_t face) {
  if (!SkillCardPresent("SkillCardFlip")) return;
  SkillCardControl& c = SkillCardControlWork();
  // A zoom drives both scales from the same amount that a flip uses, so a flip may not cut in. A
  // flip already running can be restarted.
  if (c.mode == kSkillCardZooming || SkillCardRecord().card_kind == kSkillKindOneFaced) return;
  MenuSoundPlay(kSkillCardFlipSound);
  c.mode = kSkillCardFlipping;
  // Passing -1 never equals the face, so the card closes first and SkillCardStateFlip changes the
  // face at zero width. Passing the current face only opens: a card at rest at 1.0 settles again
  // on the next step.
  c.speed = face == gSkillCard->face ? kSkillCardFlipOpenSpeed : kSkillCardFlipCloseSpeed;
  SkillCardTaskSetState(gSkillCard->tasks[0], rex::GuestAddressOfFunction<&SkillCardStateFlip>());
}

void SkillCardEnd() {
  // Killing by group and class also reaches the drawing tasks, which tasks[] does not list.
  TaskKillGroup(kSkillCardGroupBits, kSkillCardClassBits, 0);
  SkillCardReset();
}

void SkillCardReset() {
  // Only the task handles are cleared; the record, sheets and scales keep their values until the
  // next creation.
  for (auto& task : gSkillCard->tasks) task = 0;
}

REX_FUNC(SkillCardCreate);
REX_FUNC(SkillCardShow);
REX_FUNC(SkillCardHide);
REX_FUNC(SkillCardFlip);
REX_FUNC(SkillCardEnd);
REX_FUNC(SkillCardReset);
REX_FUNC(SkillCardSpriteDescInit);
REX_FUNC(SkillCardSpriteAnimTask);
