// Application of an entry and its evaluated values to an element record.
#include <cstring>

#include "game/render/shapes/shape_data.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The scale of a corner coordinate; a scale of exactly 1.0 is not applied.
void Scale(rex::be<float>& coordinate, float scale) {
  if (scale != 1.0f) coordinate = coordinate * scale;
}

}  // namespace

// Expects the value buffers to be evaluated already. The corners go in before the frame values
// because scaling multiplies them in place. With the corner bit clear, repeated calls compound: a
// scale of 2 applied twice takes x = 10 to 40.
void ShapeApplyChannels(uint32_t binding) {
  const ShapeBinding& b = *rex::GuestPtr<ShapeBinding>(binding);
  const ShapeEntry& entry = *rex::GuestPtr<ShapeEntry>(b.entry);
  ShapeElement& element = *rex::GuestPtr<ShapeElement>(b.element);
  const uint32_t mask = b.apply_mask;
  if ((mask & kShapeApplyCorners) != 0) {
    element.corner0 = entry.corner0;
    element.corner1 = entry.corner1;
  }
  // Bits are only added here; a flag set by an earlier entry stays set.
  if ((mask & kShapeApplyFlags) != 0) element.flags = element.flags | entry.element_flags;
  // Evaluation leaves the buffer unwritten for a track without keys, so the count test keeps
  // leftover values out of the element.
  if (b.frame_values != 0 && entry.frame_key_count > 0) ShapeApplyFrameValues(b.element, b.frame_values, mask);
  if (b.part_values != 0 && entry.part_key_count > 0) ShapeApplyPartValues(b.element, b.part_values, mask);
}

void ShapeApplyFrameValues(uint32_t element_address, uint32_t values, uint32_t mask) {
  ShapeElement& element = *rex::GuestPtr<ShapeElement>(element_address);
  const ShapeFrameKey& v = *rex::GuestPtr<ShapeFrameKey>(values);
  if ((mask & kShapeApplyScaleX) != 0) {
    // Scales about the coordinate origin, not the rectangle's middle: x from 0 to 16 at 1.5
    // becomes 0 to 24.
    Scale(element.corner0.x, v.scale_x);
    Scale(element.corner1.x, v.scale_x);
  }
  if ((mask & kShapeApplyScaleY) != 0) {
    Scale(element.corner0.y, v.scale_y);
    Scale(element.corner1.y, v.scale_y);
  }
  if ((mask & kShapeApplyAngle) != 0) element.angle = v.angle;
  if ((mask & kShapeApplyPosition) != 0) element.position = v.position;
}

void ShapeApplyPartValues(uint32_t element_address, uint32_t values, uint32_t mask) {
  ShapeElement& element = *rex::GuestPtr<ShapeElement>(element_address);
  const ShapePartKey& v = *rex::GuestPtr<ShapePartKey>(values);
  // A key's 0xFFFFFFFF turns into -1, the element's value for no texture.
  if ((mask & kShapeApplyTextureIndex) != 0) element.texture_index = static_cast<int32_t>(uint32_t{v.texture_index});
  if ((mask & kShapeApplyBatchState) != 0) {
    element.batch_state = v.batch_state;
    // Both state bits are cleared before one is set, so they never stand together: draw flags
    // 0x1003 with a zero batch state become 0x0803.
    const uint32_t kept = element.draw_flags & ~kElementDrawStateMask;
    element.draw_flags = kept | (v.batch_state != 0 ? kElementDrawWithState : kElementDrawNoState);
  }
  if ((mask & kShapeApplyTexRect) != 0) {
    element.tex_coord0 = {v.tex_rect[0], v.tex_rect[1], 1.0f, 1.0f};
    element.tex_coord1 = {v.tex_rect[2], v.tex_rect[3], 1.0f, 1.0f};
  }
  if ((mask & kShapeApplyColour) != 0) element.colour = v.colour;
}

REX_FUNC(ShapeApplyChannels);
REX_FUNC(ShapeApplyFrameValues);
REX_FUNC(ShapeApplyPartValues);
