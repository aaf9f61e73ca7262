/*
 * Looks up entries of the HUD shape file and plays one into an element. A caller fetches an entry
 * address, builds a BannerShape around its element, then calls Evaluate followed by Apply, which
 * both work through the same binding.
 */
#include "game/battle/events/banner_shapes.h"

#include "game/battle/battle_log.h"
#include "game/battle/hud/hud_resources.h"
#include "game/core/data/prepared_blocks.h"
#include "game/scene/object_draw/object_draw.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kBannerShapeDrawFlags = 0x40001120u;

}  // namespace

uint32_t HudShapeEntry(int32_t index) {
  const uint32_t shapes = gHudResources->shape_data;
  // The block must be known as prepared before its header is read; until then the lookup gives 0,
  // like a missing entry.
  if (shapes == 0u || !PreparedBlockKnown(shapes)) return 0u;
  const ShapeDataHeader& header = *rex::GuestPtr<ShapeDataHeader>(shapes);
  if (index < 0 || index >= header.entry_count) return 0u;
  return header.entries + sizeof(ShapeEntry) * static_cast<uint32_t>(index);
}

uint32_t HudShapeEntryChecked(int32_t index, const char* banner) {
  const uint32_t entry = HudShapeEntry(index);
  const uint32_t shapes = gHudResources->shape_data;
  // An entry of 0 is logged only when the file is ready, so a file that is not there yet stays
  // silent.
  if (entry == 0u && shapes != 0u && PreparedBlockKnown(shapes))
    BattleLog().error("battle: the HUD shape file has no entry {} for the {}", index, banner);
  return entry;
}

ShapeElement BannerShapeElement() {
  ShapeElement e{};
  e.colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  e.kind = kObjectKindTextured;
  e.draw_flags = kBannerShapeDrawFlags;
  e.texture_index = -1;
  return e;
}

// The binding keeps raw guest addresses of the two value areas and the element, so the element
// must outlive this object. The entry stays 0 until Evaluate sets it.
BannerShape::BannerShape(uint32_t element, uint32_t mask) {
  *frame_ = ShapeFrameKey{};
  *part_ = ShapePartKey{};
  binding_->entry = 0u;
  binding_->frame_values = frame_.address();
  binding_->part_values = part_.address();
  binding_->element = element;
  binding_->apply_mask = mask;
}

void BannerShape::Evaluate(uint32_t entry, float time) {
  binding_->entry = entry;
  ShapeDataEvaluate(binding_.address(), time);
}

void BannerShape::Apply() const { ShapeApplyChannels(binding_.address()); }
