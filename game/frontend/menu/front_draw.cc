#include "game/frontend/menu/front_draw.h"

#include "game/core/math/math_types.h"
#include "game/render/batch/prim_vertex.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"

namespace {

struct FrontCornerWords {
  Vec4 position;
  Vec4 colour;
  rex::be<float> uv[2];
};

void FrontCornerStore(FrontCornerWords& words, const FrontCorner& corner) {
  words.position = Vec4{corner.x, corner.y, corner.z, 1.0f};
  words.uv[0] = corner.u;
  words.uv[1] = corner.v;
}

}  // namespace

bool FrontImageSize(uint32_t sheet, int32_t image, float& width, float& height) {
  const uint32_t record = sheet == 0 ? 0 : SpriteSheetImageRecordOf(sheet, image);
  if (record == 0) return false;
  const SpriteImageRecord& size = *rex::GuestPtr<SpriteImageRecord>(record);
  width = static_cast<float>(size.width.Get());
  height = static_cast<float>(size.height.Get());
  return true;
}

void FrontRectUV(const FrontCorner& first, const FrontCorner& second) {
  rex::GuestLocal<FrontCornerWords> a, b;
  FrontCornerStore(*a, first);
  FrontCornerStore(*b, second);
  PrimVertexUV(rex::GuestAddressOf(&a->position), rex::GuestAddressOf(&a->uv));
  PrimVertexUV(rex::GuestAddressOf(&b->position), rex::GuestAddressOf(&b->uv));
}

void FrontRectColorUV(const FrontCorner& first, const FrontCorner& second, const float (&rgba)[4]) {
  rex::GuestLocal<FrontCornerWords> a, b;
  FrontCornerStore(*a, first);
  FrontCornerStore(*b, second);
  a->colour = b->colour = Vec4{rgba[0], rgba[1], rgba[2], rgba[3]};
  PrimVertexColorUV(rex::GuestAddressOf(&a->position), rex::GuestAddressOf(&a->colour), rex::GuestAddressOf(&a->uv));
  PrimVertexColorUV(rex::GuestAddressOf(&b->position), rex::GuestAddressOf(&b->colour), rex::GuestAddressOf(&b->uv));
}
