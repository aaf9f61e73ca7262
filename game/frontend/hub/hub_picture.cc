#include "game/frontend/hub/hub_picture.h"

#include "game/frontend/hub/hub_panel.h"
#include "game/render/state/draw_state.h"
#include "game/scene/flow_screen/positioned_draw_record.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/draw_list/positioned_draw.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kHubPictureImageCount = 16;  // the package word counting its images
constexpr uint32_t kHubPictureRenderState = 0x44;

}  // namespace

bool HubPictureSize(uint32_t package, int32_t image, int16_t& width, int16_t& height) {
  return HubPackageImageSize(package, image, width, height) &&
         image < rex::Load<int32_t>(package + kHubPictureImageCount);
}

bool HubPictureAdd(const HubPicture& p) {
  const uint32_t address = DrawScratchAlloc(sizeof(PositionedDrawRecord));
  if (address == 0) return false;
  PositionedDrawRecord& r = *rex::GuestPtr<PositionedDrawRecord>(address);
  r.data = p.package;
  r.parameter = p.param;
  r.texture_index = static_cast<uint32_t>(p.image);
  r.flags = p.flags;
  r.zero16 = 0.0f;
  r.angle = 0.0f;
  r.render_state = kHubPictureRenderState;
  r.colour = p.colour == 0 ? Vec4{0.0f, 0.0f, 0.0f, 1.0f} : *rex::GuestPtr<Vec4>(p.colour);
  r.position = p.position;
  r.x0 = p.x0;
  r.x1 = p.x1;
  r.y0 = p.y0;
  r.y1 = p.y1;
  r.u_a = 0.0f;
  r.u_b = static_cast<float>(p.width);
  r.v_a = 0.0f;
  r.v_b = static_cast<float>(p.height);
  DrawListAdd(rex::GuestAddressOfFunction<&DrawListPositionedDraw>(), address, 0, p.position.z - 1.0f);
  return true;
}
