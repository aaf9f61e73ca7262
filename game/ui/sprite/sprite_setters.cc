/*
 * Stores the values that override how a sprite element is shown. Image setters go through
 * SetOnImage, which finds the element's task, raises the override's flag bit and lets a lambda
 * store the numbers in the task record or in its slot; flagged overrides are then applied every
 * frame. Line setters write straight into the line's task and raise no bit. The forms ending in In
 * take a group, while the others work on the current one, so a screen has to select its group
 * before calling them.
 */
#include "game/ui/sprite/sprite_setters.h"

#include <string_view>

#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_records.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// Runs `apply` on the work and slot of the image element in the slot after ORing `bit` into its flag word.
template <typename Apply>
void SetOnImage(uint32_t group, int32_t slot, uint32_t bit, std::string_view operation, SpriteEmptySlot empty,
                Apply apply) {
  // The look-up answers 0 for an element that cannot be set, and `empty` tells it how to treat an
  // empty slot. Nothing is written then, not even the flag bit.
  const uint32_t task = SpriteElementTask(group, slot, SpriteElementKind::kImage, empty, operation);
  if (task == 0) return;
  SpriteTask& work = *rex::GuestPtr<SpriteTask>(task);
  // Bits are only added, so earlier overrides stay in force: an element with kSpriteScale (0x8)
  // that is then given a depth (0x4) carries 0xC.
  work.flags = work.flags | bit;
  // The slot address comes from the task, so a lambda can fill either record: position, depth,
  // colour and texture rectangle live in the slot, while scale, size and texture index live in the
  // task.
  apply(work, *rex::GuestPtr<SpriteSlot>(work.slot));
}

// Position and offset share the slot's one pair and differ only in the bit. SpriteSetValueA with
// (100, 50) followed by SpriteSetValueB with (4, 0) leaves both bits set over the single pair (4,
// 0).
void SetPositionPair(uint32_t group, int32_t slot, uint32_t bit, std::string_view operation, float x, float y) {
  SetOnImage(group, slot, bit, operation, SpriteEmptySlot::kIgnored, [&](SpriteTask&, SpriteSlot& record) {
    record.position_x = x;
    record.position_y = y;
  });
}

// Colour and tint share the slot's quad in the same way, so an element cannot keep a colour and
// separate factors. The values are stored as given, without clamping.
void SetColourQuad(uint32_t group, int32_t slot, uint32_t bit, std::string_view operation, float r, float g, float b,
                   float a) {
  SetOnImage(group, slot, bit, operation, SpriteEmptySlot::kIgnored, [&](SpriteTask&, SpriteSlot& record) {
    record.colour[0] = r;
    record.colour[1] = g;
    record.colour[2] = b;
    record.colour[3] = a;
  });
}

uint32_t Current() { return *gSpriteGroupCurrent; }

}  // namespace

void SpriteSetValueAIn(uint32_t group, int32_t slot, float x, float y) {
  SetPositionPair(group, slot, kSpritePosition, "SpriteSetValueA", x, y);
}
void SpriteSetValueA(int32_t slot, float x, float y) { SpriteSetValueAIn(Current(), slot, x, y); }

void SpriteSetValueBIn(uint32_t group, int32_t slot, float x, float y) {
  SetPositionPair(group, slot, kSpriteOffset, "SpriteSetValueB", x, y);
}
void SpriteSetValueB(int32_t slot, float x, float y) { SpriteSetValueBIn(Current(), slot, x, y); }

void SpriteSetDepthIn(uint32_t group, int32_t slot, float depth) {
  SetOnImage(group, slot, kSpriteDepth, "SpriteSetDepth", SpriteEmptySlot::kIgnored,
             [&](SpriteTask&, SpriteSlot& record) { record.depth = depth; });
}
void SpriteSetDepth(int32_t slot, float depth) { SpriteSetDepthIn(Current(), slot, depth); }

void SpriteSetVec3B(int32_t slot, float u0, float v0, float u1, float v1) {
  SetOnImage(Current(), slot, kSpriteTexRect, "SpriteSetVec3B", SpriteEmptySlot::kIgnored,
             [&](SpriteTask&, SpriteSlot& record) {
               record.tex_rect[0] = u0;
               record.tex_rect[1] = v0;
               record.tex_rect[2] = u1;
               record.tex_rect[3] = v1;
             });
}

// Position x and y are scaled too only under kSpriteScalePosition, a bit that no setter here
// raises.
void SpriteSetScaleIn(uint32_t group, int32_t slot, float x, float y) {
  SetOnImage(group, slot, kSpriteScale, "SpriteSetScale", SpriteEmptySlot::kIgnored,
             [&](SpriteTask& work, SpriteSlot&) {
               work.scale_x = x;
               work.scale_y = y;
             });
}
void SpriteSetScale(int32_t slot, float x, float y) { SpriteSetScaleIn(Current(), slot, x, y); }

void SpriteSetRgbaIn(uint32_t group, int32_t slot, float r, float g, float b, float a) {
  SetColourQuad(group, slot, kSpriteColour, "SpriteSetRgba", r, g, b, a);
}
void SpriteSetRgba(int32_t slot, float r, float g, float b, float a) { SpriteSetRgbaIn(Current(), slot, r, g, b, a); }

void SpriteSetVec3AIn(uint32_t group, int32_t slot, float r, float g, float b, float a) {
  SetColourQuad(group, slot, kSpriteTint, "SpriteSetVec3A", r, g, b, a);
}
void SpriteSetVec3A(int32_t slot, float r, float g, float b, float a) { SpriteSetVec3AIn(Current(), slot, r, g, b, a); }

void SpriteSetSizeB(int32_t slot, float width, float height) {
  SetOnImage(Current(), slot, kSpriteSized, "SpriteSetSizeB", SpriteEmptySlot::kIgnored,
             [&](SpriteTask& work, SpriteSlot&) {
               work.width = width;
               work.height = height;
             });
}

// An empty slot counts as an error here, so this setter does not suit an element that may already
// have ended itself.
void SpriteSetTexture(int32_t slot, int32_t texture_index) {
  SetOnImage(Current(), slot, kSpriteTexture, "SpriteSetTexture", SpriteEmptySlot::kRefused,
             [&](SpriteTask& work, SpriteSlot&) { work.texture_index = texture_index; });
}

void SpriteSetColor(int32_t slot, float r, float g, float b, float a) {
  const uint32_t task =
      SpriteElementTask(Current(), slot, SpriteElementKind::kLine, SpriteEmptySlot::kRefused, "SpriteSetColor");
  // All four components are replaced, alpha included; there is no bit to raise.
  if (task != 0) rex::GuestPtr<SpriteLineTask>(task)->colour = Vec4{r, g, b, a};
}

void SpriteSetLinePoints(int32_t slot, float x0, float y0, float x1, float y1) {
  const uint32_t task =
      SpriteElementTask(Current(), slot, SpriteElementKind::kLine, SpriteEmptySlot::kRefused, "SpriteSetLinePoints");
  if (task == 0) return;
  SpriteLineTask& line = *rex::GuestPtr<SpriteLineTask>(task);
  // Only x and y change. first.z is the line's draw depth and has to survive a move, so the
  // vectors must not be assigned whole.
  line.first.x = x0;
  line.first.y = y0;
  line.second.x = x1;
  line.second.y = y1;
}

REX_FUNC_AT(SpriteSetValueAIn, 0x82135A40);
REX_FUNC_AT(SpriteSetValueA, 0x82135A78);
REX_FUNC_AT(SpriteSetValueBIn, 0x82135AB8);
REX_FUNC_AT(SpriteSetValueB, 0x82135AF0);
REX_FUNC_AT(SpriteSetDepthIn, 0x82135B30);
REX_FUNC_AT(SpriteSetDepth, 0x82135B60);
REX_FUNC_AT(SpriteSetVec3B, 0x82135B98);
REX_FUNC_AT(SpriteSetScaleIn, 0x82135BE8);
REX_FUNC_AT(SpriteSetScale, 0x82135C18);
REX_FUNC_AT(SpriteSetRgbaIn, 0x82135C50);
REX_FUNC_AT(SpriteSetRgba, 0x82135C98);
REX_FUNC_AT(SpriteSetVec3AIn, 0x82135CE8);
REX_FUNC_AT(SpriteSetVec3A, 0x82135D30);
REX_FUNC_AT(SpriteSetSizeB, 0x82135D80);
REX_FUNC_AT(SpriteSetTexture, 0x82135938);
REX_FUNC_AT(SpriteSetColor, 0x82136350);
REX_FUNC_AT(SpriteSetLinePoints, 0x82136378);
