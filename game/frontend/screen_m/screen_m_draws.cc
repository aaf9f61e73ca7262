/*
 * Draws the moving panel and the pair of still pictures as vertex batches, each opened by a
 * PrimBegin call and ended by PrimFlush. ScreenMDrawPanel is handed the guest address of a
 * position and layers three batches in a fixed order: black backdrop, textured square, darkening
 * band. ScreenMDrawPair gets nothing useful from its arguments and reads images and alpha from
 * gScreenMRes, so its caller must fill these first. Both select their texture data with
 * TaskSetCurrentData before they open the batch that uses it.
 */
#include "game/frontend/screen_m/screen_m_draws.h"

#include "game/core/math/math_types.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_m/constants.h"
#include "game/frontend/screen_m/screen_m_files.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/batch/screen_offset_scope.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace sm = screen_m;

constexpr uint32_t kScreenMPanelBackFlags = 0x100;
constexpr uint32_t kScreenMPanelFlags = 0x9A4;
constexpr uint32_t kScreenMBandFlags = 0xC12;
constexpr uint32_t kScreenMPairFlags = 0x40000B26;
constexpr uint32_t kScreenMBatchTexture = 1;
constexpr int32_t kScreenMPanelTextureEntry = 6;
constexpr uint64_t kScreenMBatchState = 0x44;

// Guest vectors for one draw call's arguments.
struct ScreenMDrawVec {
  rex::GuestLocal<Vec4> v;
  ScreenMDrawVec(float x, float y, float z, float w) { *v = {x, y, z, w}; }
  uint32_t at() const { return v.address(); }
};

// Two opposite corners describe the whole rectangle; the colour goes to the batch, not to the
// vertices.
void ScreenMPanelBackdrop(float width, float height) {
  const ScreenMDrawVec black(0.0f, 0.0f, 0.0f, 1.0f);
  const float depth = sm::ImageFloat(sm::kPanelBackDepth);
  PrimBeginKind4(kScreenMPanelBackFlags, black.at(), -1, 0, 0);
  const ScreenMDrawVec near_corner(0.0f, 0.0f, depth, 1.0f);
  const ScreenMDrawVec far_corner(width, height, depth, 1.0f);
  PrimVertex2(near_corner.at(), far_corner.at());
  PrimFlush();
}

// Push and pop enclose the rotation and the translation, so the band drawn next does not inherit
// them. The flush comes before the pop, while the square's matrix is still in place.
void ScreenMPanelSquare(uint32_t position) {
  MatrixPush(gMatrixIdentity.address());
  MatrixRotateX(sm::ImageFloat(sm::kPanelAngle));
  MatrixSetTranslation(position);
  TaskSetCurrentData(ScreenM2Block().head.data[0], sm::kPanelParam);
  const ScreenMDrawVec white(1.0f, 1.0f, 1.0f, 1.0f);
  PrimBeginKind7(kScreenMBatchTexture, kScreenMPanelFlags, white.at(), kScreenMPanelTextureEntry, kScreenMBatchState,
                 0);
  const float a = sm::ImageFloat(sm::kPanelHalf);
  const float b = sm::ImageFloat(sm::kPanelFar);
  const float z = sm::ImageFloat(sm::kPanelDepth);
  const float u = sm::ImageFloat(sm::kPanelTexels);
  // The corners zigzag, as a strip needs them. Going from a to b, u rises from 0 to the texel size
  // while v falls from it to 0, so v runs against y.
  const struct { float x, y, u, v; } corners[4] = {{a, a, 0.0f, u}, {a, b, 0.0f, 0.0f}, {b, a, u, u}, {b, b, u, 0.0f}};
  for (const auto& c : corners) {
    const ScreenMDrawVec at(c.x, c.y, z, 1.0f);
    const ScreenMDrawVec tex(c.u, c.v, 1.0f, 0.0f);
    PrimVertexUV(at.at(), tex.at());
  }
  PrimFlush();
  MatrixPop(1);
}

void ScreenMPanelBand(float width, float height) {
  const float top = sm::ImageFloat(sm::kBandTop);
  PrimBeginKind6(kScreenMBatchTexture, kScreenMBandFlags, 0, -1, kScreenMBatchState, 0);
  // Both colours are black and differ in alpha alone: the band goes from clear at its top edge to
  // solid at the screen's bottom edge, about half way at the middle.
  const ScreenMDrawVec clear(0.0f, 0.0f, 0.0f, 0.0f);
  const ScreenMDrawVec black(0.0f, 0.0f, 0.0f, 1.0f);
  const ScreenMDrawVec top_left(0.0f, top, 1.0f, 1.0f);
  const ScreenMDrawVec top_right(width, top, 1.0f, 1.0f);
  const ScreenMDrawVec bottom_left(0.0f, height, 1.0f, 1.0f);
  const ScreenMDrawVec bottom_right(width, height, 1.0f, 1.0f);
  PrimVertexColor2(top_left.at(), clear.at(), top_right.at(), clear.at());
  PrimVertexColor2(bottom_left.at(), black.at(), bottom_right.at(), black.at());
  PrimFlush();
}

}  // namespace

void ScreenMDrawPanel(uint32_t position) {
  const float width = sm::ImageFloat(sm::kScreenWidth);
  const float height = sm::ImageFloat(sm::kScreenHeight);
  ScreenMPanelBackdrop(width, height);
  {
    // Sets the screen offset to zero for the square alone; the closing brace ends it, so backdrop
    // and band are drawn outside this scope.
    const ScreenOffsetScope unshifted(0.0f, 0.0f);
    ScreenMPanelSquare(position);
  }
  ScreenMPanelBand(width, height);
}

void ScreenMDrawPair(uint32_t /*unused_a*/, uint32_t /*unused_b*/) {
  const ScreenMRes& block = *gScreenMRes;
  const uint32_t pictures = block.head.data[2];
  if (pictures == 0) return;  // file 669 did not load: nothing to show
  const ScreenMDrawVec colour(1.0f, 1.0f, 1.0f, block.pair_alpha);
  TaskSetCurrentData(pictures, sm::kPairParam);
  const float x = sm::ImageFloat(sm::kPairX);
  const float half = sm::ImageFloat(sm::kHalfSize);
  const float z = sm::ImageFloat(sm::kPairDepth);
  const float ys[2] = {sm::ImageFloat(sm::kPairY0), sm::ImageFloat(sm::kPairY1)};
  for (int32_t pass = 0; pass < 2; ++pass) {
    const auto image = static_cast<int32_t>(block.pair_images[pass].Get());
    // File 669 is outside data: a picture it does not hold, or holds outside its block, is not drawn.
    const uint32_t record = SpriteSheetImageRecordOf(pictures, image);
    // Skips this picture only; the other one of the pair is still drawn.
    if (record == 0) continue;
    const SpriteImageRecord& size = *rex::GuestPtr<SpriteImageRecord>(record);
    const auto w = static_cast<float>(size.width.Get());
    const auto h = static_cast<float>(size.height.Get());
    // The constants give the picture's centre. Taking the half as 0.5, a picture 200 wide at x 640
    // spans 540 to 740.
    const float left = x - w * half;
    const float top = ys[pass] - h * half;
    PrimBeginKind4(kScreenMPairFlags, 0, image, kScreenMBatchState, 0);
    const ScreenMDrawVec first(left, top, z, 1.0f);
    // Texture coordinates are in texels and stop short of the edges, from the half to w - 1 and h
    // - 1, which keeps sampling within the picture.
    const ScreenMDrawVec first_tex(half, half, 1.0f, 0.0f);
    const ScreenMDrawVec second(left + w, top + h, z, 1.0f);
    const ScreenMDrawVec second_tex(w - 1.0f, h - 1.0f, 1.0f, 0.0f);
    PrimVertexColorUV(first.at(), colour.at(), first_tex.at());
    PrimVertexColorUV(second.at(), colour.at(), second_tex.at());
    PrimFlush();
  }
}

REX_FUNC(ScreenMDrawPanel);
REX_FUNC(ScreenMDrawPair);
