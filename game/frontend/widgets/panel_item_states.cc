/*
 * Supplies the update functions that animate and draw the panel's slots, each working on its
 * task's area at kSpriteTaskWorkOffset. The sprite states make their data block current and then
 * post the descriptor with the address of a shared colour group, so a fade or focus change needs
 * to write only that group. Captions take another route and become queued quads, while the marker
 * state reuses one descriptor for a whole column.
 */
#include <optional>

#include "game/core/tasks/task_manager.h"
#include "game/frontend/widgets/constants.h"
#include "game/frontend/widgets/flat_quad.h"
#include "game/frontend/widgets/panel_parts.h"
#include "game/frontend/widgets/panel_widget.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/ui/draw_list/positioned_draw.h"
#include "game/ui/sprite/sprite_group.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

// The work address serves as both SpriteDesc and SpriteElementWork, so the descriptor must stay at
// the start of SpriteElementWork.
void PanelSpriteDraw(uint32_t task, uint32_t colour) {
  const uint32_t work = task + kSpriteTaskWorkOffset;
  const SpriteDesc& d = *rex::GuestPtr<SpriteDesc>(work);
  DrawListAddByPosition(d.entry, d.track_a, d.clock_a, d.length_a, d.track_b, d.clock_b, d.length_b, d.tail,
                        work + offsetof(SpriteElementWork, position), d.flags, colour, 0);
}

void PanelSpriteSelect(uint32_t task) {
  const SpriteDesc& d = *rex::GuestPtr<SpriteDesc>(task + kSpriteTaskWorkOffset);
  TaskSetCurrentData(d.package, d.package_param);
}

void PanelItemStateAnimate(uint32_t task) { SpriteAnimLongerOver(gPanelSheets.address(), task); }

void PanelSpriteStateDrawA(uint32_t task) {
  PanelSpriteSelect(task);
  PanelSpriteDraw(task, gPanelColourA.address());
}

void PanelSpriteStateDrawB(uint32_t task) {
  PanelSpriteSelect(task);
  PanelSpriteDraw(task, gPanelColourB.address());
}

void PanelItemStateDrawImage(uint32_t task) {
  const PanelImageWork& w = *rex::GuestPtr<PanelImageWork>(task + kSpriteTaskWorkOffset);
  // A negative image, say -1, borrows image 0's size so that the lookup has a valid index.
  const int32_t image = w.image < 0 ? 0 : static_cast<int32_t>(w.image);
  const std::optional<SpriteImageSize> size = SpriteSheetImageSizeOf(w.data, image);
  if (!size) return;  // an image the data block does not hold is left out
  const uint32_t flags = w.flags;
  const Vec4& chosen = (flags & kPanelImageColourA) != 0 ? *gPanelColourA : *gPanelColourB;
  // The layout's flags value 5 lacks the colour A bit, so group B is chosen; white then replaces
  // its red, green and blue but keeps its alpha, and the caption still fades with the group.
  Vec4 colour = (flags & kPanelImageWhite) != 0 ? Vec4{1.0f, 1.0f, 1.0f, chosen.w} : chosen;
  if (w.image < 0) colour.w = 0.0f;  // image 0 drawn invisibly
  FlatQuad q{.data = w.data,
             .data_param = w.data_param,
             .image = w.image,
             .colour = colour,
             .x = w.x,
             .y = w.y,
             .z = w.z - 1.0f,
             .width = size->width,
             .height = size->height,
             .centred = (flags & kPanelImageCentred) != 0};
  FlatQuadQueue(q);
}

void PanelItemStateDrawMarkers(uint32_t task) {
  PanelSpriteSelect(task);
  SpriteElementWork& work = *rex::GuestPtr<SpriteElementWork>(task + kSpriteTaskWorkOffset);
  const float y0 = work.position.y;
  const int32_t page = *gPanelPage;
  if (page < 0 || page >= widgets::kPanelPages) {
    rex::log::Get("frontend").error("the panel's marker column has no page {}", page);
    return;
  }
  const uint8_t* lines = widgets::kPanelPageLines[page];
  for (int32_t i = 0; i < 9 && lines[i] != widgets::kPanelLineEnd; ++i) {
    // The descriptor is rebuilt for each line because the highlighted line uses a different
    // sprite.
    PanelSpriteDescInit(task + kSpriteTaskWorkOffset, 0,
                        i == *gPanelHighlight ? widgets::kPanelMarkerHighlightSprite : widgets::kPanelMarkerSprite);
    work.position.y = y0 + widgets::kPanelMarkerSpacing * static_cast<float>(i);
    PanelSpriteDraw(task, gPanelColourB.address());
  }
  // The position outlives this call, so without the restore the column would start lower on every
  // update.
  work.position.y = y0;
}

REX_FUNC(PanelItemStateAnimate);
REX_FUNC(PanelSpriteStateDrawA);
REX_FUNC(PanelSpriteStateDrawB);
REX_FUNC(PanelItemStateDrawImage);
REX_FUNC(PanelItemStateDrawMarkers);
