/*
 * Places the sprites of the controller page's two sides and reads the pads that drive each side.
 * The placers look up image positions, combine them with the side's base position, then create,
 * position and texture an element at a computed index. The look functions sit on top and turn a
 * look into an image, mode and frame for a placer. Resting values and arrows read the side's
 * configuration live, so a caller stores a change before asking for a redraw. Side A listens to
 * player 0, side B to the remaining pads merged.
 */
#include "game/frontend/options/pages/pad_page_elements.h"

#include "game/core/math/math_types.h"
#include "game/frontend/options/shared/big_menu_elements.h"
#include "game/frontend/options/shared/big_menu_work.h"
#include "game/frontend/options/shared/constants.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_stack.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// The shift of a part element by its index (the plain placer's sets are two further on).
void PadPartShift(int32_t index, float& x, float& y) {
  // The panel code numbers its parts 35 + 4 * k + side, so 59 and 60 are k = 6 on sides A and B,
  // and 63 and 64 are k = 7. An index outside the listed cases is still moved: its y drops by
  // kPadShiftYB.
  switch (index) {
    case 59:
    case 60:
    case 63:
    case 64:
      x -= options::kPadShiftXA;
      y += options::kPadShiftYA;
      return;
    case 35:
    case 36:
    case 39:
    case 40:
      x -= options::kPadShiftXB;
      y -= options::kPadShiftYB;
      return;
    case 51:
    case 52:
    case 55:
      y += options::kPadShiftYB;
      return;
    default:
      y -= options::kPadShiftYB;
  }
}

// Shared body of both part placers. shift_index is separate from index so that two elements meant
// for the same spot can use one shift case; part_of names the image whose layout supplies the
// texture and rectangle.
void PadPlacePartWith(int32_t index, int32_t shift_index, int32_t base, int32_t anchor, int32_t image, int32_t part_of,
                      int32_t mode, int32_t frame, const float* tint) {
  const Vec4 b = BigMenuImagePosition(index, base);
  const Vec4 a = BigMenuImagePosition(index, anchor);
  float x = b.x + a.x, y = b.y + a.y;
  PadPartShift(shift_index, x, y);
  BigMenuCreateImage(index, image, mode, frame);
  int32_t texture = 0;
  Vec4 rect{};
  // When the lookup fails, the element has already been created, but it gets no position, texture
  // or size here.
  if (!BigMenuLayoutPart(part_of, texture, rect, "PadPagePlacePart")) return;
  // The rectangle holds two opposite corners, so the size is their difference: 10, 20, 50, 36
  // gives a width of 40 and a height of 16.
  const float w = rect.z - rect.x, h = rect.w - rect.y;
  if (tint != nullptr) SpriteSetRgba(index, *tint, *tint, *tint, 1.0f);
  SpriteSetValueA(index, x - w * options::kPadPartCentre, y);
  SpriteSetTexture(index, texture);
  SpriteSetSizeB(index, w, h);
  SpriteSetVec3B(index, rect.x, rect.y, rect.z, rect.w);
}

// One choice of a look: the image and the mode and frame it is created with. A negative image
// stands for "no element".
struct PadImage {
  int32_t image, mode, frame;
};

// The two items use neighbouring texture ranges: types 0 to 2 give 58 to 60, vibration 0 and 1
// give 56 and 57.
int32_t PadItemTexture(int32_t item, int32_t value) { return item == 0 ? 58 + value : 56 + value; }

}  // namespace

// The element keeps the offset that anchor_b has from anchor_a, applied to the base. With the base
// at (100, 50), anchor_a at (40, 20) and anchor_b at (60, 90), it lands at (120, 120).
void PadPagePlaceElement(int32_t align, int32_t index, int32_t base, int32_t anchor_a, int32_t anchor_b, int32_t image,
                         int32_t texture, int32_t mode, int32_t frame) {
  const Vec4 pb = BigMenuImagePosition(index, anchor_b);
  const Vec4 base_position = BigMenuImagePosition(index, base);
  const Vec4 pa = BigMenuImagePosition(index, anchor_a);
  float x = base_position.x + pb.x - pa.x;
  const float y = base_position.y + pb.y - pa.y;
  const Vec4 size = BigMenuTextureSize(texture);
  BigMenuCreateImage(index, image, mode, frame);
  // Only align 0 moves the element left by a share of its texture's width, so textures of
  // different widths line up; other values keep x as the left reference.
  if (align == 0) x = x - size.x * options::kCentreFactor;
  SpriteSetValueB(index, x, y);
  SpriteSetTexture(index, texture);
  SpriteSetSizeB(index, size.x, size.y);
}

// Unlike PadPagePlaceElement, this adds the anchor's position to the base directly and sets
// neither texture nor size.
void PadPagePlaceScaled(int32_t index, int32_t base, int32_t anchor, int32_t image, int32_t mode, int32_t frame,
                        float scale) {
  const Vec4 b = BigMenuImagePosition(index, base);
  const Vec4 a = BigMenuImagePosition(index, anchor);
  BigMenuCreateImage(index, image, mode, frame);
  SpriteSetValueA(index, b.x + a.x, b.y + a.y);
  SpriteSetScale(index, scale, 1.0f);
}

void PadPagePlacePart(int32_t index, int32_t base, int32_t anchor, int32_t image, int32_t mode, int32_t frame,
                      float tint) {
  PadPlacePartWith(index, index, base, anchor, image, anchor, mode, frame, &tint);
}

// These elements sit two above the tinted part of the same position, so index - 2 picks that
// part's shift: 61 moves like 59. The layout comes from the image itself here, not from the
// anchor.
void PadPagePlacePartPlain(int32_t index, int32_t base, int32_t anchor, int32_t image, int32_t mode, int32_t frame) {
  PadPlacePartWith(index, index - 2, base, anchor, image, image, mode, frame, nullptr);
}

// The base starts at level 0, so nothing shows until a fade raises the level.
void PadSideBaseShow(int32_t side) {
  SpriteCreate(2 + side, 2 + side, 0, 0);
  SpriteSetVec3A(2 + side, 1.0f, 1.0f, 1.0f, 0.0f);
}

// Sets both sides' bases to the same level in one call.
void PadSideBaseFade(float level) {
  SpriteSetVec3A(2, 1.0f, 1.0f, 1.0f, level);
  SpriteSetVec3A(3, 1.0f, 1.0f, 1.0f, level);
}

void PadItemPlate(int32_t side, int32_t item, PadLook look) {
  // These defaults are the kDim look, which is why its case below is empty.
  PadImage plate{89, -1, 0}, overlay{-1, 0, 0};
  switch (look) {
    case PadLook::kNormal:
      plate = {87, 3, 88};
      break;
    case PadLook::kHighlight:
      plate = {92, 3, 90};
      overlay = {93, 3, 91};
      break;
    case PadLook::kLeave:
      plate = {94, 3, 88};
      overlay = {95, -1, 0};
      break;
    case PadLook::kChosen:
      plate = {94, 4, 89};
      overlay = {95, -1, 0};
      break;
    case PadLook::kDim:
      break;
  }
  const int32_t index = PadItemPlateIndex(side, item);
  PadPagePlaceElement(1, index, 2 + side, 88, 120 + item, plate.image, 52 + item, plate.mode, plate.frame);
  // The overlay has its own element right after the plate. A look without one has to remove it, or
  // the overlay of the previous look would stay on screen.
  if (overlay.image < 0)
    SpriteRemove(index + 1);
  else
    PadPagePlaceElement(1, index + 1, 2 + side, 88, 120 + item, overlay.image, 52 + item, overlay.mode, overlay.frame);
}

void PadItemValue(int32_t side, int32_t item, PadLook look) {
  PadImage value{130, -1, 0};
  switch (look) {
    case PadLook::kNormal:
      value = {129, 3, 128};
      break;
    case PadLook::kHighlight:
      value = {131, 0, 0};
      break;
    case PadLook::kLeave:
      value = {132, 0, 0};
      break;
    case PadLook::kChosen:
      value = {132, -1, 0};
      break;
    case PadLook::kDim:
      break;
  }
  const int32_t index = 4 * side + 2 * item + 27;
  // The item number doubles as the byte index into the side's configuration.
  const int32_t texture = PadItemTexture(item, PadEditConfig(side)[item]);
  PadPagePlaceElement(0, index, 2 + side, 128, 138 + item, value.image, texture, value.mode, value.frame);
  // After a slide the value may rest on the second display. The value was just drawn on the first,
  // so the second goes to avoid showing two.
  SpriteRemove(index + 1);
}

// An arrow is touched only if the value can still move that way. Type 1 draws both arrows, type 0
// only the right one and type 2 only the left one, whether showing or hiding.
void PadItemArrows(int32_t side, int32_t item, bool shown) {
  const int32_t value = PadEditConfig(side)[item];
  const int32_t upper = item == 0 ? 2 : 1;
  const int32_t left = 4 * side + 2 * item + 19;
  if (value != 0) {
    if (shown)
      PadPagePlaceScaled(left, 2 + side, 14 + item, 4, 2, 14 + item, options::kCentreFactor);
    else
      PadPagePlaceScaled(left, 2 + side, 14 + item, 6, -1, 0, options::kCentreFactor);
  }
  if (value != upper) {
    if (shown)
      PadPagePlaceScaled(left + 1, 2 + side, 21 + item, 7, 2, 21 + item, options::kCentreFactor);
    else
      PadPagePlaceScaled(left + 1, 2 + side, 21 + item, 9, -1, 0, options::kCentreFactor);
  }
}

void PadItemArrowStep(int32_t side, int32_t item, bool right, int32_t look) {
  const int32_t shift = right ? 3 : 0;
  // Right arrow images follow the left ones by three: left uses 4 to 6, right 7 to 9. The look
  // indexes this table unchecked, so it must be 0, 1 or 2.
  const PadImage images[3] = {{4 + shift, 0, 0}, {5 + shift, 0, 0}, {5 + shift, 4, 6 + shift}};
  const PadImage& image = images[look];
  const int32_t index = 4 * side + 2 * item + (right ? 20 : 19);
  PadPagePlaceScaled(index, 2 + side, (right ? 21 : 14) + item, image.image, image.mode, image.frame,
                     options::kCentreFactor);
}

void PadItemSlide(int32_t side, int32_t item, int32_t value, bool incoming, bool up) {
  // The two displays swap roles: a step up shows the new value on +28, a step down on +27.
  const int32_t first = 4 * side + 2 * item + 27;
  // Vibration going from 0 to 1 on side A puts the outgoing 0 on element 29 with image 126 and the
  // incoming 1 on element 30 with image 125. A step needs both calls, so that both displays are
  // rewritten.
  const int32_t index = incoming == up ? first + 1 : first;
  const int32_t image = incoming ? (up ? 125 : 124) : (up ? 126 : 127);
  const int32_t mode = incoming ? 0 : -1;
  PadPagePlaceElement(0, index, 2 + side, 128, 138 + item, image, PadItemTexture(item, value), mode, 0);
}

void PadCustomMarker(int32_t side, bool shown) {
  if (shown)
    PadPagePlaceScaled(15 + side, 2 + side, 123, 123, 0, 0, 1.0f);
  else
    SpriteRemove(15 + side);
}

// Points straight into the game state's settings, so a write through it changes the live
// configuration at once.
uint8_t* PadEditConfig(int32_t side) { return gGameState->settings.pad_maps[side != 0 ? 1 : 0]; }

// Side A shares the menu's general cursor, while side B has its own. The result is a reference, so
// copy the value before changing it if the old one is still needed.
rex::be<int32_t>& PadSideCursor(int32_t side) { return side == 0 ? gBigMenuWork->cursor : gBigMenuWork->side_b_cursor; }

namespace {

// Applies the reader to player 0 for side A, and ORs its results over the other pads for side B. A
// button on any one of those pads therefore counts for the side.
template <typename Word>
uint16_t PadSideWord(int32_t side, Word word) {
  if (side == 0) return word(PadRecordOfPlayer(0));
  uint16_t bits = 0;
  for (uint32_t player = 1; player < kPadCount; ++player) bits |= word(PadRecordOfPlayer(player));
  return bits;
}

}  // namespace

bool PadSideConnected(int32_t side) {
  // The comparison yields 1 or 0, so for side B the merged word means that at least one of its
  // pads answered.
  return PadSideWord(side, [](const PadRecord& pad) -> uint16_t { return pad.status == kPadStatusAnswered; }) != 0;
}
uint16_t PadSideNavigation(int32_t side) {
  // Repeats from the buttons and from the stick count alike.
  return PadSideWord(side, [](const PadRecord& pad) { return static_cast<uint16_t>(pad.repeat | pad.stick_repeat); });
}
uint16_t PadSidePressed(int32_t side) {
  return PadSideWord(side, [](const PadRecord& pad) { return pad.pressed.Get(); });
}
uint16_t PadSideHeld(int32_t side) {
  return PadSideWord(side, [](const PadRecord& pad) { return pad.held.Get(); });
}
