/*
 * Runs the card's movement and drawing, one call per task step. The controller's flip or zoom
 * state advances the open amount and copies it into the scales in gSkillCard, which the element
 * and overlay states read when they draw. A flip changes scale_x alone, a zoom both scales. On
 * reaching its end the controller parks itself on StubNoOp until another operation gives it a
 * state.
 */
#include <optional>

#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/widgets/constants.h"
#include "game/frontend/widgets/flat_quad.h"
#include "game/frontend/widgets/skill_card.h"
#include "game/frontend/widgets/skill_card_parts.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/ui/draw_list/positioned_draw.h"
#include "game/ui/sprite/sprite_group.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

void SkillCardRest(uint32_t task, SkillCardControl& c, float amount) {
  // The exact end value replaces any overshoot: 0.9 plus a speed of 0.2 would leave 1.1, and the
  // caller copies this amount into the scale right afterwards.
  c.amount = amount;
  c.speed = 0.0f;
  c.mode = kSkillCardAtRest;
  SkillCardTaskSetState(task, rex::GuestAddressOfFunction<&StubNoOp>());
}

// Mask 2 on face 1 gives (2 >> 1) & 1 = 1, so it draws; on face 0 it gives 0.
bool SkillCardOnFace(uint32_t mask) { return ((mask >> gSkillCard->face) & 1) != 0; }

}  // namespace

void SkillCardStateFlip(uint32_t task) {
  SkillCardControl& c = SkillCardControlWork();
  const float speed = c.speed;
  c.amount = c.amount + speed;
  if (speed > 0.0f && c.amount >= 1.0f) {
    SkillCardRest(task, c, 1.0f);
  } else if (speed < 0.0f && c.amount <= 0.0f) {
    c.amount = 0.0f;
    c.speed = widgets::kSkillCardFlipOpenSpeed;
    // The face turns while the width is exactly 0, so the swap is not seen. The state stays
    // installed and the positive speed opens the card again from the next step.
    gSkillCard->face = gSkillCard->face ^ 1;
    const uint32_t anim = gSkillCard->tasks[1];
    if (anim != 0) {
      const uint32_t element = rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset)->target;
      rex::GuestPtr<SpriteElementWork>(element + kSpriteTaskWorkOffset)->position = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
      // Only the main element needs a new sprite, since it shows on both faces with a different
      // image; the others appear or vanish by their face mask.
      SkillCardElementSet(anim, element, SkillCardMainSprite(gSkillCard->face));
    }
  }
  gSkillCard->scale_x = c.amount;
}

void SkillCardStateZoom(uint32_t task) {
  SkillCardControl& c = SkillCardControlWork();
  const float speed = c.speed;
  c.amount = c.amount + speed;
  if (speed > 0.0f && c.amount >= 1.0f) {
    // The effect waits for full size because its drawing task does not follow the card's scale.
    const uint32_t effect = gSkillCard->tasks[kSkillCardEffectSlot];
    if (effect != 0) {
      SkillCardTaskSetState(effect, rex::GuestAddressOfFunction<&SkillCardSpriteAnimTask>());
      SkillCardTaskSetState(rex::GuestPtr<SpriteAnimWork>(effect + kSpriteTaskWorkOffset)->target,
                            rex::GuestAddressOfFunction<&SpriteDescDrawTask>());
    }
    SkillCardRest(task, c, 1.0f);
  } else if (speed < 0.0f && c.amount <= 0.0f) {
    // The tasks live on at zero scale, so the card can be shown again until SkillCardEnd.
    SkillCardRest(task, c, 0.0f);
  }
  gSkillCard->scale_x = c.amount;
  gSkillCard->scale_y = c.amount;
}

void SkillCardStateElement(uint32_t task) {
  const uint32_t work = task + kSpriteTaskWorkOffset;
  if (!SkillCardOnFace(rex::Load<uint16_t>(work + 2))) return;
  const SpriteDesc& d = *rex::GuestPtr<SpriteDesc>(work);
  TaskSetCurrentData(d.package, d.package_param);
  // The last argument is the start of gSkillCard, read as the scale block, so the four floats must
  // remain its first fields.
  DrawListAddByPosition(d.entry, d.track_a, d.clock_a, d.length_a, d.track_b, d.clock_b, d.length_b, d.tail,
                        work + offsetof(SpriteElementWork, position), d.flags, 0, gSkillCard.address());
}

void SkillCardStateOverlay(uint32_t task) {
  const SkillCardOverlay& o = *rex::GuestPtr<SkillCardOverlay>(task + kSpriteTaskWorkOffset);
  if (!SkillCardOnFace(o.face_mask)) return;
  const std::optional<SpriteImageSize> size = SpriteSheetImageSizeOf(o.sheet, o.image);
  if (!size) return;  // an image the sheet does not hold is left out
  const float sx = gSkillCard->scale_x, sy = gSkillCard->scale_y;
  // The offset shrinks with the image, which keeps overlays in place on the card: offset 40 at
  // scale 0.5 around centre 320 lands on 340. Depth is not scaled.
  FlatQuad q{.data = o.sheet,
             .data_param = o.sheet_param,
             .image = o.image,
             .colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f},
             .x = o.offset.x * sx + o.centre.x,
             .y = o.offset.y * sy + o.centre.y,
             .z = o.centre.z + o.offset.z,
             .width = size->width,
             .height = size->height,
             .scale_x = sx,
             .scale_y = sy,
             .centred = o.centred != 0};
  FlatQuadQueue(q);
}

REX_FUNC(SkillCardStateFlip);
REX_FUNC(SkillCardStateZoom);
REX_FUNC(SkillCardStateElement);
REX_FUNC(SkillCardStateOverlay);
