/*
 * Turns an image of a texture package into a draw-list record. HubPictureSize checks the image and
 * gives its size, HubPictureWhole lays out the quad, and HubPictureAdd copies the result into the
 * frame's draw scratch and queues it. HubStockBadgeAdd goes through the same steps for a badge but
 * sets its quad up itself.
 */
#include "game/frontend/hub/hub_picture.h"

#include "game/frontend/hub/constants.h"
#include "game/frontend/hub/hub_panel.h"
#include "game/frontend/hub/player_record.h"
#include "game/render/state/draw_state.h"
#include "game/scene/flow_screen/positioned_draw_record.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/draw_list/positioned_draw.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kHubPictureImageCount = 16;  // the package word counting its images
constexpr uint32_t kHubPictureRenderState = 0x44;
constexpr uint32_t kHubBadgeParam = 0x20000;

}  // namespace

bool HubPictureSize(uint32_t package, int32_t image, int16_t& width, int16_t& height) {
  // The size check comes first because it proves that the word at +20 lies in the file, and so the
  // count just before it can be read.
  return HubPackageImageSize(package, image, width, height) &&
         image < rex::Load<int32_t>(package + kHubPictureImageCount);
}

HubPicture HubPictureWhole(uint32_t package, uint32_t param, int32_t image, uint32_t flags, uint32_t colour,
                           const Vec4& position, bool centred, int16_t width, int16_t height, float k) {
  // For 64 x 32 and k 0.5, y runs from -16 to 16 and x from -32 to 32 when centred, or from 0 to
  // 64 when not. Without centring k affects the height only.
  const auto w = static_cast<float>(width);
  const float half = static_cast<float>(height) * k;
  return HubPicture{package, param, image, flags, colour, position, centred ? -w * k : 0.0f, centred ? w * k : w,
                    -half,   half,  width, height};
}

bool HubPictureAdd(const HubPicture& p) {
  const uint32_t address = DrawScratchAlloc(sizeof(PositionedDrawRecord));
  if (address == 0) return false;
  PositionedDrawRecord& r = *rex::GuestPtr<PositionedDrawRecord>(address);
  r.data = p.package;
  r.parameter = p.param;
  r.texture_index = static_cast<uint32_t>(p.image);
  r.flags = p.flags;
  r.angle = 0.0f;
  r.render_state = kHubPictureRenderState;
  // The colour is copied into the record now, so its address need not stay valid until the list is
  // drawn.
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

bool HubStockBadgeAdd(uint32_t package, uint32_t record, int32_t skill, const Vec4& at, float half_height,
                      int32_t& image) {
  // Nothing to draw counts as success, and image is left as the caller had it.
  if (record == 0 || package == 0 || skill < 0 || skill >= kOwnedSkillIds) return true;
  // Set before the size check so that the caller knows which image was missing: a stock byte of 5
  // gives 63 + 5 = 68.
  image = hub::kStockBadgeFirstImage + rex::GuestPtr<SaveRecord>(record)->params_progress[skill];
  int16_t width = 0, height = 0;
  if (!HubPictureSize(package, image, width, height)) return false;
  // The caller's half_height sets the quad's height, so the whole badge image is scaled vertically
  // to it while its width stays its own. The result is not passed on: false is kept for a badge
  // the package does not hold.
  HubPictureAdd(HubPicture{package, kHubBadgeParam, image, 0, 0, at, 0.0f, static_cast<float>(width), -half_height,
                           half_height, width, height});
  return true;
}
