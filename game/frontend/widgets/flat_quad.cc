/*
 * Turns a quad description into a positioned draw record in the frame's scratch area, then either
 * queues that record on the draw list or draws it at once. Both paths share the same builder and
 * drop the quad when it returns 0.
 */
#include "game/frontend/widgets/flat_quad.h"

#include "game/render/state/draw_state.h"
#include "game/scene/flow_screen/positioned_draw_record.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/draw_list/positioned_draw.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint64_t kFlatQuadRenderState = 68;

// The quad's positioned draw record in the frame's draw scratch area; 0 when the area is full.
uint32_t FlatQuadRecord(const FlatQuad& q) {
  const uint32_t address = DrawScratchAlloc(sizeof(PositionedDrawRecord));
  if (address == 0) return 0;
  const float w = q.width * q.scale_x, h = q.height * q.scale_y;
  PositionedDrawRecord& r = *rex::GuestPtr<PositionedDrawRecord>(address);
  r.data = q.data;
  r.parameter = q.data_param;
  r.texture_index = static_cast<uint32_t>(q.image);
  r.flags = q.record_flags;
  r.angle = 0.0f;
  r.render_state = kFlatQuadRenderState;
  r.colour = q.colour;
  r.position = Vec4{q.x, q.y, q.z, 1.0f};
  // A 64-texel width at scale 0.5 gives w = 32: -16 to 16 when centred, otherwise 0 to 32.
  r.x0 = q.centred ? -w * 0.5f : 0.0f;
  r.x1 = q.centred ? w * 0.5f : w;
  r.y0 = q.centred ? -h * 0.5f : 0.0f;
  r.y1 = q.centred ? h * 0.5f : h;
  r.u_a = 0.0f;
  // Texel extents stay unscaled, so scaling resizes the whole image instead of cropping it.
  r.u_b = q.width;
  r.v_a = 0.0f;
  r.v_b = q.height;
  return address;
}

}  // namespace

void FlatQuadQueue(const FlatQuad& q) {
  const uint32_t address = FlatQuadRecord(q);
  if (address != 0) DrawListAdd(rex::GuestAddressOfFunction<&DrawListPositionedDraw>(), address, 0, q.z);
}

void FlatQuadDraw(const FlatQuad& q) {
  const uint32_t address = FlatQuadRecord(q);
  if (address != 0) DrawListPositionedDraw(address, 0);
}
