// The skill card: one skill record shown as a card with two faces, built from
// up to ten sprite elements chosen by the record's bytes, five overlay images
// of a second sheet and an optional effect element. It zooms in from nothing,
// flips between its faces (squeezed to no width, the face changed, stretched
// back) and zooms out; its user ends it. There is one card at a time: a second
// creation ends the first.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kSkillCardTaskCount = 17;
inline constexpr int32_t kSkillCardEffectSlot = 11;
inline constexpr int32_t kSkillCardOverlayCount = 5;
inline constexpr int32_t kSkillCardFirstOverlay = 12;

struct SkillCard {
  rex::be<float> scale_x;           // +0 the open amount during zooms and flips; with scale_y the elements' scale block
  rex::be<float> scale_y;           // +4 changed by zooms only
  rex::be<float> one_8;             // +8 1.0
  rex::be<float> one_12;            // +12 1.0
  rex::be<int32_t> face;            // +16 0 front, 1 back
  rex::be<uint32_t> base_priority;  // +20
  rex::be<uint32_t>
      tasks[kSkillCardTaskCount];  // +24 [0] controller, [1..11] element slots' animation tasks, [12..16] overlays
  rex::be<uint32_t> sheet_a;       // +92 textures of the card's sprites
  rex::be<uint32_t> sheet_b;       // +96 the overlay images
  rex::be<uint32_t> sprite_set;    // +100 the one-row sprite-set table of the card's elements
  rex::be<uint32_t> record;        // +104 the SkillRecord shown
};
REX_CHECK_OFFSET(SkillCard, tasks, 24);
REX_CHECK_OFFSET(SkillCard, sheet_a, 92);
REX_CHECK_OFFSET(SkillCard, sprite_set, 100);
REX_CHECK_SIZE(SkillCard, 108);

REX_DECLARE_GLOBAL(SkillCard, gSkillCard);

enum SkillCardMode : int32_t {
  kSkillCardAtRest = 0,
  kSkillCardZooming = 1,
  kSkillCardFlipping = 2,
};

// The controller's work area (task +48).
struct SkillCardControl {
  rex::be<int32_t> mode;  // +0 SkillCardMode
  uint8_t unused_4[24];   //
  rex::be<float> amount;  // +28 the open amount, 0.0 to 1.0
  rex::be<float> speed;   // +32 per frame; negative closes
};
REX_CHECK_OFFSET(SkillCardControl, amount, 28);
REX_CHECK_SIZE(SkillCardControl, 36);

// An overlay task's work area (task +48).
struct SkillCardOverlay {
  rex::be<uint32_t> sheet;        // +0 sheet B
  rex::be<uint32_t> sheet_param;  // +4
  rex::be<int32_t> image;         // +8 0 to 4
  uint8_t unused_12[4];           //
  rex::be<uint32_t> face_mask;    // +16 bit f: drawn on face f
  rex::be<uint32_t> centred;      // +20 1: drawn centred on its point, 0: from its top left corner
  uint8_t unused_24[8];           //
  Vec4 centre;                    // +32 the card's centre
  Vec4 offset;                    // +48
};
REX_CHECK_OFFSET(SkillCardOverlay, face_mask, 16);
REX_CHECK_OFFSET(SkillCardOverlay, centre, 32);
REX_CHECK_SIZE(SkillCardOverlay, 64);

// Builds the card for the record, invisible (scale 0.0) until SkillCardShow;
// with_effect 0 builds no effect element. A card still there is not ended:
// its tasks run on beside the new card's until SkillCardEnd ends both.
void SkillCardCreate(uint32_t record, uint32_t sprite_set, uint32_t sheet_a, uint32_t sheet_b, uint32_t base_priority,
                     int32_t with_effect);
// Zooms the card in; the effect element starts when the zoom-in completes.
void SkillCardShow();
// Zooms the card out; the effect element plays its closing sprite once at full size.
void SkillCardHide();
// Turns the card to its other face (the users pass -1; the current face only
// settles it at full width), with the flip's sound. Ignored while zooming and
// on a one-faced card.
void SkillCardFlip(int32_t face);
// Ends every task of the card.
void SkillCardEnd();
// [ListWidgetReset] Forgets the card's tasks without ending them (the scene dispatcher has stopped every task).
void SkillCardReset();

// The task states.
void SkillCardStateFlip(uint32_t task);
void SkillCardStateZoom(uint32_t task);
void SkillCardStateElement(uint32_t task);
void SkillCardStateOverlay(uint32_t task);
// The card's own sprite helpers over its one-row sprite-set table (gSkillCard +100).
void SkillCardSpriteDescInit(uint32_t desc, int32_t set, int32_t image);
void SkillCardSpriteAnimTask(uint32_t task);
