/*
 * Draws one frame of the loading indicator from the frame count and the sticks of two players.
 * TransitionDrawA first settles whether the clock or the sticks drive the sweep, turns that into a
 * head angle, then layers a white sweep, the label, the grid, the bar and a black sweep over the
 * same angles. The choice of driver is kept in gTransition between frames, while the geometry is
 * rebuilt on each call. Sweep, Label, Grid and Bar each open and flush a batch of their own.
 */
#include "game/ui/transition/loading_indicator.h"

#include <array>

#include "game/core/math/math_types.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/batch/screen_offset_scope.h"
#include "game/render/batch/texture_set_entry.h"
#include "game/render/helpers/platform_helpers.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow/signals/transition_state.h"
#include "game/services/input/pads.h"
#include "game/ui/transition/constants.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "sdk/crt/math_functions.h"

namespace {

constexpr uint32_t kSweepModeWord = 0x30000;
constexpr uint32_t kSweepPrimitive = 2;
constexpr uint32_t kSweepDrawFlags = 0xC12;
constexpr uint64_t kSweepStateB = 0x6A;
constexpr uint32_t kLabelDrawFlags = 0x40001C24;
constexpr uint64_t kLabelStateB = 0x54;
constexpr uint64_t kLabelStateC = 5;
constexpr uint32_t kIndicatorLineDrawFlags = 0x900;
constexpr uint64_t kIndicatorLineStateB = 0x54;
constexpr uint32_t kLabelDataParameter = 0xFFEE0000;  // -0x120000
constexpr int32_t kLabelEntry = 0;
// Gives 128 positions, the number kAngleScale divides a full turn by; the two have to change
// together or the sweep jumps when the count wraps.
constexpr uint32_t kPositionMask = 127;

// A scratch of guest vectors for the vertices of one call.
struct IndicatorScratch {
  // The vertex calls take addresses of guest memory, so the values are placed here first. The same
  // vectors are refilled for one vertex after another.
  rex::GuestLocal<Vec4> a;
  rex::GuestLocal<Vec4> b;
  rex::GuestLocal<Vec4> colour;
};

void SetVec(rex::GuestLocal<Vec4>& v, float x, float y, float z, float w) { *v = Vec4{x, y, z, w}; }

void UpdateMode(int32_t frames) {
  TransitionState& t = *gTransition;
  const PadRecord& first = PadRecordOfPlayer(0);
  const PadRecord& second = PadRecordOfPlayer(1);
  // The reset comes before the stick test, so a stick that is still tilted wins over a click in
  // the same frame.
  if (frames == 0 || ((first.pressed | second.pressed) & kLoadingAutoButton) != 0) t.loading_manual = 0;
  for (const PadRecord* pad : {&first, &second}) {
    // The comparison is strict: 64 changes nothing, 65 takes control. The mode then stays manual
    // when the stick returns to the centre.
    if (pad->raw_left_x < -kLoadingStickThreshold || pad->raw_left_x > kLoadingStickThreshold) t.loading_manual = 1;
  }
}

float SweepPosition(int32_t frames) {
  // Frame 130 gives position 2, so the sweep turns on without a break.
  if (gTransition->loading_manual == 0) return static_cast<float>(frames & kPositionMask);
  // The sticks are added, so opposite tilts cancel, and two at 100 make 200, which is cut to 127.
  int32_t sum = PadRecordOfPlayer(0).raw_left_x + PadRecordOfPlayer(1).raw_left_x;
  if (sum < loading::kStickLow) {
    sum = loading::kStickLow;
  } else if (sum > loading::kStickHigh) {
    sum = loading::kStickHigh;
  }
  // Maps -127..127 onto 0..127, the range of the clock: -127 gives 0, a centred stick 63.5 and 127
  // gives 127, just short of a full turn.
  return static_cast<float>(sum + loading::kStickHigh) * loading::kHalf;
}

// The seven angles of a sweep, head first.
std::array<float, 7> SweepAngles(float head) {
  // The points lie at growing angles and span 0.9 radians in all: four head steps and two tail
  // steps of 0.15.
  return {head,
          head + loading::kHeadStep,
          head + 2 * loading::kHeadStep,
          head + 3 * loading::kHeadStep,
          head + 4 * loading::kHeadStep,
          head + 4 * loading::kHeadStep + loading::kTailStep,
          head + 4 * loading::kHeadStep + 2 * loading::kTailStep};
}

void CircleVertex(IndicatorScratch& s, float angle, float depth, float grey, float alpha) {
  // Sine drives x and cosine is taken from y, so angle 0 gives (480, 160) and a quarter turn (520,
  // 200).
  SetVec(s.a, loading::kCentreX + loading::kRadius * static_cast<float>(sdk::crt::sin(angle)),
         loading::kCentreY - loading::kRadius * static_cast<float>(sdk::crt::cos(angle)), depth, 1.0f);
  SetVec(s.colour, grey, grey, grey, alpha);
  PrimVertexColor(s.a.address(), s.colour.address());
}

void ColourVertex(IndicatorScratch& s, float x, float y, float z, float grey, float alpha) {
  SetVec(s.a, x, y, z, 1.0f);
  SetVec(s.colour, grey, grey, grey, alpha);
  PrimVertexColor(s.a.address(), s.colour.address());
}

// One sweep: a fan from the centre over the seven angles in one grey; the first
// sweep starts with the four screen corners, transparent, as a run of its own.
void Sweep(IndicatorScratch& s, const std::array<float, 7>& angles, float grey, float depth, float centre_alpha,
           const std::array<float, 7>& alphas, bool corners) {
  // The previous mode word is kept so that the state is handed back as it was found.
  const uint32_t old = DrawSwapModeWord(0, kSweepModeWord);
  PrimBeginKind6(kSweepPrimitive, kSweepDrawFlags, 0, kNoTextureIndex, kSweepStateB, 0);
  if (corners) {
    const float w = *gFrameWidth;
    const float h = *gFrameHeight;
    for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {0.0f, h}, {w, h}, {w, 0.0f}})
      ColourVertex(s, x, y, 0.0f, grey, 0.0f);
    // Starts a new run; without it the fan would continue from the corner vertices.
    PrimSetTexture(kBatchOwnTexture);
  }
  ColourVertex(s, loading::kCentreX, loading::kCentreY, depth, grey, centre_alpha);
  for (size_t i = 0; i < angles.size(); ++i) CircleVertex(s, angles[i], depth, grey, alphas[i]);
  // The flush has to come before the mode word is put back, so that the batch is drawn under the
  // sweep's mode.
  PrimFlush();
  DrawSwapModeWord(0, old);
}

bool HasEntry(uint32_t package, int32_t index) { return package != 0 && TextureSetHoldsIndex(package, index); }

void Label(IndicatorScratch& s, uint32_t package) {
  *gModelDrawMode = 0;
  // Without a bound package, or without the entry in it, the label is left out; the draw mode
  // above has been set to 0 by then either way.
  if (!HasEntry(package, kLabelEntry)) return;
  TaskSetCurrentData(package, kLabelDataParameter);
  PrimBeginKind4(kLabelDrawFlags, 0, kLabelEntry, kLabelStateB, kLabelStateC);
  // Two opposite corners describe the image: (440, 356) with texture corner (0, 0) and (520, 372)
  // with (1, 1), which centres it on x 480.
  SetVec(s.a, loading::kLabelX, loading::kLabelY, loading::kLabelZ, 1.0f);
  SetVec(s.b, 0.0f, 0.0f, 0.0f, 0.0f);
  PrimVertexUV(s.a.address(), s.b.address());
  SetVec(s.a, loading::kLabelX + loading::kLabelWidth, loading::kLabelY + loading::kLabelHeight, loading::kLabelZ,
         1.0f);
  SetVec(s.b, loading::kLabelU, loading::kLabelV, 0.0f, 0.0f);
  PrimVertexUV(s.a.address(), s.b.address());
  PrimFlush();
}

void Segment(IndicatorScratch& s, float x0, float y0, float x1, float y1, float z) {
  SetVec(s.a, x0, y0, z, 1.0f);
  SetVec(s.b, x1, y1, z, 1.0f);
  PrimVertex2(s.a.address(), s.b.address());
}

void Grid(IndicatorScratch& s) {
  // The colour is passed by address. Segment writes only a and b, so it stays unchanged until the
  // flush.
  SetVec(s.colour, loading::kAlphaP, loading::kAlphaS, loading::kAlphaP, 1.0f);
  PrimBeginKind2(0, kIndicatorLineDrawFlags, s.colour.address(), kIndicatorLineStateB);
  // Both ends count: five rows at y 260, 280, 300, 320 and 340, matching the top and bottom of the
  // columns.
  for (int i = -2; i <= 2; ++i) {
    const float y = loading::kGridRowBase + static_cast<float>(i) * loading::kGridSpacing;
    Segment(s, loading::kGridLeft, y, loading::kGridRight, y, loading::kGridDepth);
  }
  // Twenty-one columns from x 280 to 680, which meet the ends of the rows. A change of spacing has
  // to keep these edges in line.
  for (int j = -10; j <= 10; ++j) {
    const float x = loading::kCentreX + static_cast<float>(j) * loading::kGridSpacing;
    Segment(s, x, loading::kGridTop, x, loading::kGridBottom, loading::kGridDepth);
  }
  PrimFlush();
}

void Bar(IndicatorScratch& s) {
  SetVec(s.colour, 0.0f, loading::kAlphaQ, 0.0f, 1.0f);
  PrimBeginKind4(kIndicatorLineDrawFlags, s.colour.address(), kNoTextureIndex, kIndicatorLineStateB, 0);
  // In this kind of batch the two points are opposite corners, so the call makes a filled
  // rectangle 16 wide and 80 high.
  Segment(s, loading::kBarLeft, loading::kGridTop, loading::kBarRight, loading::kGridBottom, loading::kBarDepth);
  PrimFlush();
}

}  // namespace

void TransitionDrawA(int32_t frames) {
  // Runs before SweepPosition, which reads the mode it sets.
  UpdateMode(frames);
  const uint32_t work = SystemWorkBlock();
  // Centres the layout: a frame 1280 wide shifts it by 160, one 960 wide by 0. The scope object
  // needs its name so that it lasts through the draws below.
  const ScreenOffsetScope offset((*gFrameWidth - loading::kLayoutWidth) * loading::kHalf, 0.0f);
  const uint32_t package = RenderGetBoundPack(work);
  const std::array<float, 7> angles = SweepAngles(SweepPosition(frames) * loading::kAngleScale - loading::kAngleOffset);
  IndicatorScratch scratch;
  Sweep(scratch, angles, 1.0f, loading::kCentreDepth, 0.0f,
        {0.0f, loading::kAlphaP, loading::kAlphaQ, loading::kHalf, 1.0f, loading::kAlphaQ, 0.0f}, true);
  Label(scratch, package);
  Grid(scratch);
  Bar(scratch);
  // The black alphas mostly complement the white ones: the fifth point is 1 in white and 0 in
  // black, the two ends 0 and 1. Drawn last, this sweep also darkens the label, grid and bar where
  // it crosses them.
  Sweep(scratch, angles, 0.0f, 0.0f, 1.0f,
        {1.0f, loading::kAlphaR, loading::kAlphaS, loading::kHalf, 0.0f, loading::kAlphaS, 1.0f}, false);
}

REX_FUNC(TransitionDrawA);
