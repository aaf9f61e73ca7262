/*
 * Splits the picture apart in two phases chosen by the progress of a transition. TransitionDrawC
 * turns progress into a step m from 0 to 100: from 20 to 64 Lines draws bright cuts running across
 * the screen, but only while covering, and from 65 on CopyAndClear takes the picture and blackens
 * the screen before Pieces draws it back in four parts that slide away. Both phases share one
 * Screen measurement and one scratch of guest vectors. Nothing is kept between calls, so the
 * picture is copied anew on each call of the second phase.
 */
#include "game/ui/transition/screen_split.h"

#include <algorithm>

#include "game/core/math/math_types.h"
#include "game/model/draw/screen_quads.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/batch/screen_offset_scope.h"
#include "game/render/helpers/platform_helpers.h"
#include "game/render/state/draw_setup.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/screen_fade.h"
#include "game/scene/flow/signals/transition_state.h"
#include "game/ui/transition/constants.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

// Steps on the scale of m: the row cuts start at 20, the diagonal after 40 and the pieces at 65;
// at 100 the pieces have left the screen.
constexpr int32_t kFirstDrawn = 20;
constexpr int32_t kSecondPhase = 65;
constexpr int32_t kDiagonalFrom = 40;
constexpr int32_t kLast = 100;
constexpr uint32_t kLineTexture = 1;
constexpr uint32_t kSplitLineDrawFlags = 0x412;
constexpr uint32_t kCopyModeWord = 0x30000;
constexpr int32_t kBothModeWords = 2;
constexpr uint32_t kFillStateB = 0x48;
constexpr uint32_t kCopyDrawFlags = 0x24;
constexpr uint32_t kBlackDrawFlags = 0x100;
constexpr uint32_t kPieceTexture = 1;
constexpr uint32_t kPieceDrawFlags = 0x40000424;
constexpr uint64_t kPieceStateC = 5;
constexpr Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// Vertices are placed in 2D units, but the pieces take their texture corners in texels, so both
// measures are carried.
struct Screen {
  float w, h;    // the 2D size
  float tw, th;  // the picture in texels
  float n, r;    // the split rows in texels
};

Screen ScreenNow() {
  const ScreenState& state = *gScreenState;
  const int32_t tw = state.width_int;
  const int32_t th = state.height_int;
  // Only the low byte of the display flags holds the mode.
  const uint8_t mode = static_cast<uint8_t>(static_cast<uint32_t>(state.display_flags) & 0xFF);
  const float factor = mode == kScreenSplitModeTwo ? screen_split::kSplitFactorModeTwo : screen_split::kSplitFactor;
  // The cut is truncated to a whole texel row: 720 rows give n 241 and r 479, or 225 and 495 in
  // mode two. Taking r as th - n keeps the upper and lower bands equally high.
  const auto n = static_cast<int32_t>(factor * static_cast<float>(th));
  // The values are matched to the fields by position, so the order here must follow the struct.
  return {*gFrameWidth,           *gFrameHeight,         static_cast<float>(tw),
          static_cast<float>(th), static_cast<float>(n), static_cast<float>(th - n)};
}

struct SplitScratch {
  rex::GuestLocal<Vec4> a, b, ca, cb, uv;

  // The colour fades from white at the head to black at the tail, then stays black as far as the
  // end point.
  void Line(float head_x, float head_y, float tail_x, float tail_y, float end_x, float end_y) {
    *a = Vec4{head_x, head_y, 0.0f, 1.0f};
    *ca = kWhite;
    *b = Vec4{tail_x, tail_y, 0.0f, 1.0f};
    *cb = kBlack;
    PrimVertexColor2(a.address(), ca.address(), b.address(), cb.address());
    *a = Vec4{end_x, end_y, 0.0f, 1.0f};
    PrimVertexColor(a.address(), cb.address());
  }
  void Textured(float x, float y, float z, float u, float v) {
    *a = Vec4{x, y, z, 1.0f};
    *uv = Vec4{u, v, 0.0f, 0.0f};
    PrimVertexUV(a.address(), uv.address());
  }
};

// The cutting lines of the first phase, m from 20 to 64.
void Lines(SplitScratch& s, const Screen& sc, int32_t m) {
  // The last column rather than the width, so a finished line ends inside the screen.
  const float right = sc.w - 1.0f;
  // The head crosses in 30 steps and the tail follows half a screen behind. At m 35, a is 0.5 and
  // b is 0, so the upper head is at the middle and its tail at the left edge.
  const float a = static_cast<float>(m - kFirstDrawn) * screen_split::kRowRate;
  const float b = a - screen_split::kHalf;
  PrimBeginKind2(kLineTexture, kSplitLineDrawFlags, 0, 0);
  float head = a * right, tail = b * right;
  if (tail >= right) head = tail = right;
  s.Line(head, screen_split::kUpperRow, tail, screen_split::kUpperRow, 0.0f, screen_split::kUpperRow);
  // Separates the lines; without a new run the end of one would be joined to the head of the next.
  PrimSetTexture(kBatchOwnTexture);
  // The lower cut mirrors the upper one and runs from right to left.
  head = (1.0f - a) * right;
  tail = (1.0f - b) * right;
  if (tail <= 0.0f) head = tail = 0.0f;
  s.Line(head, screen_split::kLowerRow, tail, screen_split::kLowerRow, right, screen_split::kLowerRow);
  if (m > kDiagonalFrom) {
    PrimSetTexture(kBatchOwnTexture);
    const float c = static_cast<float>(m - kDiagonalFrom) * screen_split::kDiagonalRate;
    const float u = std::min(c, 1.0f);
    const float w = std::min(c - screen_split::kHalf, 1.0f);
    // Chosen so that right - span is exactly half the width, where the head stops once u reaches
    // 1. At m 50, u is 0.5 and w is 0: the head is halfway there at y 225 and the tail at the
    // right edge at y 150.
    const float span = sc.w * screen_split::kHalf - 1.0f;
    s.Line(right - span * u, (1.0f + u) * screen_split::kUpperRow, right - span * w,
           (1.0f + w) * screen_split::kUpperRow, right, screen_split::kUpperRow);
  }
  PrimFlush();
}

// A render-settings record of the whole picture.
void PictureSettings(RenderSettings& record) {
  // Resets the whole record first, so the fields not named below keep their defaults.
  record = RenderSettings{};
  record.reduced_height = 1;
  record.colour_format = 0;
  record.depth_format = 1;
  record.use_virtual_size = 1;
  // Fractions are dropped and the sizes stored in 16 bits, so they have to stay below 32768.
  record.width = static_cast<int16_t>(static_cast<int32_t>(*gFrameDisplayWidth));
  record.height = static_cast<int16_t>(static_cast<int32_t>(*gFrameDisplayHeight));
  record.virtual_width = static_cast<int16_t>(static_cast<int32_t>(*gFrameWidth));
  record.virtual_height = static_cast<int16_t>(static_cast<int32_t>(*gFrameHeight));
}

void Rectangle(SplitScratch& s, float x0, float y0, float x1, float y1, float z) {
  *s.a = Vec4{x0, y0, z, 1.0f};
  *s.b = Vec4{x1, y1, z, 1.0f};
  PrimVertex2(s.a.address(), s.b.address());
}

// Copies the picture into a texture and clears the screen to black.
void CopyAndClear(SplitScratch& s, const Screen& sc) {
  uint32_t saved_a = DrawSwapModeWord(kBothModeWords, kCopyModeWord);
  *s.ca = kBlack;
  // This fill runs with both mode words changed, and they are put back before the picture settings
  // are applied.
  ScreenFillQuad(0, s.ca.address(), 0, kFillStateB, 0, 0.0f);
  DrawSwapModeWord(kBothModeWords, saved_a);

  rex::GuestLocal<RenderSettings> record;
  PictureSettings(*record);
  const uint32_t picture = RenderQueryPlatformWord();
  RenderSettingsApplyAndBind(record.address(), picture);
  saved_a = DrawSwapModeWord(kBothModeWords, kCopyModeWord);
  DrawSwapStateFlag(0, 1);
  DrawCopyPlatformRecord(picture);
  // One rectangle from two corners covers the whole picture. Texture corners run from 0 to 1 here,
  // unlike the texel values Pieces uses.
  PrimBeginKind4(kCopyDrawFlags, 0, kNoTextureIndex, 0, 0);
  *s.a = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  *s.uv = Vec4{0.0f, 0.0f, 0.0f, 0.0f};
  PrimVertexUV(s.a.address(), s.uv.address());
  *s.a = Vec4{sc.w, sc.h, 0.0f, 1.0f};
  *s.uv = Vec4{1.0f, 1.0f, 0.0f, 0.0f};
  PrimVertexUV(s.a.address(), s.uv.address());
  // Has to come before the state flag, the mode words and the binding are changed back, since the
  // batch depends on them.
  PrimFlush();
  DrawSwapStateFlag(0, 0);
  DrawSwapModeWord(kBothModeWords, saved_a);
  // Drops the picture settings, so the black rectangle below goes to the screen and not into the
  // copy.
  RenderSettingsApplyAndBind(0, 0);

  const uint32_t saved_first = DrawSwapModeWord(0, kCopyModeWord);
  *s.ca = kBlack;
  PrimBeginKind4(kBlackDrawFlags, s.ca.address(), kNoTextureIndex, 0, 0);
  Rectangle(s, 0.0f, 0.0f, sc.w, sc.h, screen_split::kBlackDepth);
  PrimFlush();
  DrawSwapModeWord(0, saved_first);
}

// The copied picture as texture 1, drawn in four pieces moved apart by v.
void Pieces(SplitScratch& s, const Screen& sc, int32_t m) {
  const uint32_t picture = RenderQueryPlatformWord();
  RenderSettingsApplyAndBind(0, 0);
  DrawCopyPlatformRecord(picture);
  // Zero at m 65, where the pieces still join without a gap, and the full width at m 100. The same
  // distance is used vertically: at a width of 1280, m 70 gives about 183, so the 150-high bands
  // are already gone.
  const float v = static_cast<float>(m - kSecondPhase) * screen_split::kSlideRate * sc.w;
  // Right and bottom edges are sampled half a texel inside the picture, 1279.5 for 1280 texels.
  const float u_right = sc.tw - screen_split::kHalf;
  const float v_bottom = sc.th - screen_split::kHalf;
  PrimBeginKind6(kPieceTexture, kPieceDrawFlags, 0, kNoTextureIndex, 0, kPieceStateC);
  // The upper band moves up. Its vertices alternate between top and bottom, left side first, as a
  // strip needs.
  s.Textured(0.0f, -v, 0.0f, 0.0f, 0.0f);
  s.Textured(0.0f, screen_split::kUpperRow - v, 0.0f, 0.0f, sc.n);
  s.Textured(sc.w, -v, 0.0f, u_right, 0.0f);
  s.Textured(sc.w, screen_split::kUpperRow - v, 0.0f, u_right, sc.n);
  PrimSetTexture(kBatchOwnTexture);
  // The lower band moves down, starting at texel row r to match screen row 298.
  s.Textured(0.0f, screen_split::kLowerRow + v, 0.0f, 0.0f, sc.r);
  s.Textured(0.0f, sc.h + v, 0.0f, 0.0f, v_bottom);
  s.Textured(sc.w, screen_split::kLowerRow + v, 0.0f, u_right, sc.r);
  s.Textured(sc.w, sc.h + v, 0.0f, u_right, v_bottom);
  PrimSetTexture(kBatchOwnTexture);
  // The middle is cut along the diagonal from its upper right to its lower left corner. This
  // triangle moves left, and since it is as wide as the screen, v has to reach the full width to
  // clear it.
  s.Textured(-v, screen_split::kUpperRow, 0.0f, 0.0f, sc.n);
  s.Textured(sc.w - v, screen_split::kUpperRow, 0.0f, u_right, sc.n);
  s.Textured(-v, screen_split::kLowerRow, 0.0f, 0.0f, sc.r);
  PrimSetTexture(kBatchOwnTexture);
  // The other half of the middle moves right; at v 0 its long edge coincides with that of the
  // triangle above.
  s.Textured(sc.w + v, screen_split::kLowerRow, 0.0f, u_right, sc.r);
  s.Textured(v, screen_split::kLowerRow, 0.0f, 0.0f, sc.r);
  s.Textured(sc.w + v, screen_split::kUpperRow, 0.0f, u_right, sc.n);
  PrimFlush();
}

bool Covering() {
  const uint32_t task = gTransition->task.address();
  // The state is told from the task's update function. The test for 0 comes first because a
  // transition without a task has nothing to read.
  return task != 0 &&
         static_cast<uint32_t>(gTransition->task->update) == rex::GuestAddressOfFunction<&TransitionCoverState>();
}

}  // namespace

void TransitionDrawC(float progress) {
  // Done on each call, even at steps where nothing is drawn.
  ScreenFadeSet(0, 0);
  const ScreenOffsetScope offset(0.0f, 0.0f);
  const Screen sc = ScreenNow();
  // Truncated, and capped at 100 so that progress above 1 moves the pieces no further. Progress
  // 0.625 gives 62 and draws lines, 0.6875 gives 68 and draws pieces.
  const int32_t m = std::min(static_cast<int32_t>(screen_split::kProgressScale * progress), kLast);
  SplitScratch s;
  if (m >= kSecondPhase) {
    // The copy has to be taken first: this call blackens the screen, and Pieces draws from what it
    // saved.
    CopyAndClear(s, sc);
    Pieces(s, sc, m);
  } else if (m >= kFirstDrawn && Covering()) {
    Lines(s, sc, m);
  }
}

REX_FUNC(TransitionDrawC);
