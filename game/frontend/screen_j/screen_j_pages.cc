// Screen J's four full-screen pages: A, B and C from the images of file 942,
// D from file 54. Each page lasts 220 frames or until START; a type 10 cover
// separates them, and page D ends with the scene flow's cover.
#include "game/core/math/math_types.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/menu/front_draw.h"
#include "game/frontend/screen_j/constants.h"
#include "game/frontend/screen_j/screen_j.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/batch/screen_offset_scope.h"
#include "game/render/view/render_settings.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/services/input/pads.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

struct ScreenJRect {
  float x0, y0, x1, y1;
};

float ScreenJWidth() { return *gFrameWidth; }
float ScreenJHeight() { return *gFrameHeight; }

// Image `image` of data block `slot`; 0 when the block is missing or holds no such image.
uint32_t ScreenJImage(int32_t slot, int32_t image) {
  const uint32_t block = gScreenJ->data[slot];
  return block == 0 ? 0 : SpriteSheetImageRecordOf(block, image);
}

// Draws the image into `rect` (a function of its size) with its whole texture.
template <typename Place>
void ScreenJDrawImage(int32_t slot, uint32_t parameter, uint32_t flags, uint64_t state_b, int32_t image, Place place) {
  const uint32_t record = ScreenJImage(slot, image);
  if (record == 0) return;
  const SpriteImageRecord& size = *rex::GuestPtr<SpriteImageRecord>(record);
  const float w = static_cast<float>(size.width.Get());
  const float h = static_cast<float>(size.height.Get());
  const ScreenJRect r = place(w, h);
  TaskSetCurrentData(gScreenJ->data[slot], parameter);
  PrimBeginKind4(flags, 0, image, state_b, screen_j::kPageStateC);
  FrontRectUV({r.x0, r.y0, screen_j::kImageDepth, 0.0f, 0.0f},
              {r.x1, r.y1, screen_j::kImageDepth, w - screen_j::kCentring, h - screen_j::kCentring});
  PrimFlush();
}

// An image of file 942 at the centre of the screen at its own size.
void ScreenJDrawCentred(int32_t image) {
  ScreenJDrawImage(screen_j::kPagesBlock, screen_j::kPagesParameter, screen_j::kPageFlags, screen_j::kPageStateB, image,
                   [](float w, float h) {
                     const float x0 = (ScreenJWidth() - w) * screen_j::kCentring;
                     const float y0 = (ScreenJHeight() - h) * screen_j::kCentring;
                     return ScreenJRect{x0, y0, x0 + w, y0 + h};
                   });
}

void ScreenJDrawBox() {
  rex::GuestLocal<Vec4> near_corner, far_corner;
  *near_corner = Vec4{0.0f, 0.0f, screen_j::kBoxDepth, 1.0f};
  *far_corner = Vec4{ScreenJWidth(), ScreenJHeight(), screen_j::kBoxDepth, 1.0f};
  PrimBeginKind4(screen_j::kBoxFlags, 0, -1, 0, 0);
  PrimVertex2(near_corner.address(), far_corner.address());
  PrimFlush();
}

// Whether the flags word of image record `record` shares no byte with what the
// block's own readers take from it: the entry count and table words, the
// offset table, and each image's texture and size words. Page D writes that
// word every frame; in a block whose records overlap those it is left alone.
bool ScreenJFlagsWordApart(uint32_t block, uint32_t record) {
  const uint64_t word = uint64_t{record} + 4;
  const auto overlaps = [word](uint64_t start, uint64_t length) { return word < start + length && start < word + 4; };
  const SpriteSheet& header = *rex::GuestPtr<SpriteSheet>(block);
  const int32_t count = header.image_offset_count;
  if (overlaps(uint64_t{block} + 16, 8)) return false;
  if (count > 0 && overlaps(uint64_t{block} + header.image_offsets, 4 * static_cast<uint64_t>(count))) return false;
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t other = SpriteSheetImageRecordOf(block, i);
    if (other != 0 && overlaps(uint64_t{other} + 20, 8)) return false;
  }
  return true;
}

bool ScreenJSkipPressed() { return (PadRecordOfPlayer(0).pressed & screen_j::kSkipButton) != 0; }

// One frame of a page's timer: true when the page has run its 220 frames.
bool ScreenJPageTimeUp(uint32_t task) {
  const int32_t timer = rex::Load<int32_t>(task + kScreenJTimerWord) - 1;
  rex::Store<int32_t>(task + kScreenJTimerWord, timer);
  return timer <= 0;
}

// Pages A to C: draw, count, and on the end cover with the next page's start as the done callback.
template <auto Draw, auto NextStart>
void ScreenJPageState(uint32_t task) {
  Draw(task);
  const bool time_up = ScreenJPageTimeUp(task);
  if (!time_up && !ScreenJSkipPressed()) return;
  ScreenCalls().TransitionStartCover(screen_j::kTransitionType, rex::GuestAddressOfFunction<NextStart>(), 0u);
  rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<Draw>();
}

// Ends the old page's task and starts the next page on a new one, then uncovers.
template <auto State>
void ScreenJPageStart() {
  TaskKillGroup(screen_j::kGroupBits, screen_j::kClassBits, 0);
  const uint32_t task = TaskCreateNamed(rex::GuestAddressOfFunction<State>(), 0, screen_j::kPriority,
                                        screen_j::kGroupBits, screen_j::kClassBits, screen_j::kTaskName);
  gScreenJ->main_task = task;
  if (task != 0) rex::Store<int32_t>(task + kScreenJTimerWord, screen_j::kPageFrames);
  ScreenCalls().TransitionStartUncover(screen_j::kKeepType, 0u, 0u);
}

}  // namespace

void ScreenJPageADraw(uint32_t /*task*/) {
  ScreenOffsetScope offset(0.0f, 0.0f);
  ScreenJDrawBox();
  ScreenJDrawCentred(screen_j::kPageAImage);
}

void ScreenJPageBDraw(uint32_t /*task*/) {
  ScreenOffsetScope offset(0.0f, 0.0f);
  ScreenJDrawCentred(screen_j::kPageBImage);
}

void ScreenJPageCDraw(uint32_t /*task*/) {
  ScreenJDrawImage(
      screen_j::kPagesBlock, screen_j::kPagesParameter, screen_j::kPageFlags, screen_j::kPageStateB,
      screen_j::kPageCImage, [](float, float) {
        return ScreenJRect{screen_j::kPageCLeft, screen_j::kPageCTop, screen_j::kPageCRight, screen_j::kPageCBottom};
      });
}

void ScreenJPageDDraw(uint32_t /*task*/) {
  ScreenOffsetScope offset(0.0f, 0.0f);
  const uint32_t record = ScreenJImage(screen_j::kLastPageBlock, screen_j::kPageDImage);
  if (record != 0 && ScreenJFlagsWordApart(gScreenJ->data[screen_j::kLastPageBlock], record)) {
    const uint32_t flags = rex::Load<uint32_t>(record + 4);
    rex::Store<uint32_t>(record + 4, (flags & ~screen_j::kPageDFieldMask) | screen_j::kPageDFieldValue);
  }
  ScreenJDrawImage(screen_j::kLastPageBlock, screen_j::kLastPageParameter, screen_j::kLastPageFlags, 0,
                   screen_j::kPageDImage, [](float, float) {
                     return ScreenJRect{0.0f, 0.0f, ScreenJWidth(), ScreenJHeight()};
                   });
}

void ScreenJPageAState(uint32_t task) { ScreenJPageState<&ScreenJPageADraw, &ScreenJPageBStart>(task); }
void ScreenJPageBState(uint32_t task) { ScreenJPageState<&ScreenJPageBDraw, &ScreenJPageCStart>(task); }
void ScreenJPageCState(uint32_t task) { ScreenJPageState<&ScreenJPageCDraw, &ScreenJPageDStart>(task); }

void ScreenJPageDState(uint32_t task) {
  ScreenJPageDDraw(task);
  const bool time_up = ScreenJPageTimeUp(task);
  if (!time_up && !(ScreenJPagesShown() && ScreenJSkipPressed())) return;
  FlowTransitionCover(screen_j::kTransitionType, 0u);
  rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<&ScreenJPageDDraw>();
}

void ScreenJPageBStart() { ScreenJPageStart<&ScreenJPageBState>(); }
void ScreenJPageCStart() { ScreenJPageStart<&ScreenJPageCState>(); }
void ScreenJPageDStart() { ScreenJPageStart<&ScreenJPageDState>(); }

REX_FUNC(ScreenJPageAState);
REX_FUNC(ScreenJPageBState);
REX_FUNC(ScreenJPageCState);
REX_FUNC(ScreenJPageDState);
REX_FUNC(ScreenJPageBStart);
REX_FUNC(ScreenJPageCStart);
REX_FUNC(ScreenJPageDStart);
REX_FUNC(ScreenJPageADraw);
REX_FUNC(ScreenJPageBDraw);
REX_FUNC(ScreenJPageCDraw);
REX_FUNC(ScreenJPageDDraw);
