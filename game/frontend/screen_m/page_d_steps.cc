// Page D's eleven timed picture steps. Each step counts its frames, watches one
// element and spawns that step's holder once the element has moved on to its
// follow-up image; Start asks the flow for the cover once per visit. A wait
// step ends with stream 1273 on channel 0; a show step places a new picture
// element sized by an image of data A and starts its own stream on channel 1.
#include <optional>

#include "game/core/math/guest_float.h"
#include "game/core/math/math_types.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/frontend/screen_m/constants.h"
#include "game/frontend/screen_m/screen_m_page.h"
#include "game/frontend/screen_m/screen_m_pages.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/script/audio/constants.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_records.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

namespace sm = screen_m;

// The same task words as in the opening run, which clears both before the first step.
constexpr int32_t kPageDStepSkipWord = 1;
constexpr int32_t kPageDStepHolderWord = 2;
constexpr int32_t kPageDShowFirstImage = 11;
constexpr int32_t kPageDShowNextImage = 12;
constexpr int32_t kPageDShowMode = 3;

// Chooses what happens on a step's last frame: a stream on channel 0, a new element with or
// without a looked-up picture, or nothing.
enum class PageDStepEnd { kWait, kFirstShow, kShow, kLast };

struct PageDStep {
  PageDStepEnd end;
  int32_t watched;
  int32_t holder_slot;
  int32_t frames;
  int32_t element;      // the show steps' new element
  int32_t frame_image;  // of data B: the element's place
  int32_t size_image;   // of data A: the element's picture and size
  uint32_t stream;
};

// The order here is the order of play, and holder_slot equals the row's index. A wait row, like
// the last one, watches the element made just before it: element 4 is made by row 1 and watched by
// row 2. The eleven lengths add up to 1,950 frames.
constexpr PageDStep kPageDSteps[] = {
    {PageDStepEnd::kWait, 2, 0, 150, 0, 0, 0, sm::kPageDWaitStream},
    {PageDStepEnd::kFirstShow, 3, 1, 120, 4, 0, 0, sm::kPageDFirstShowStream},
    {PageDStepEnd::kWait, 4, 2, 240, 0, 0, 0, sm::kPageDWaitStream},
    {PageDStepEnd::kShow, 5, 3, 120, 6, 13, 11, 1275},
    {PageDStepEnd::kWait, 6, 4, 240, 0, 0, 0, sm::kPageDWaitStream},
    {PageDStepEnd::kShow, 7, 5, 120, 8, 14, 12, 1276},
    {PageDStepEnd::kWait, 8, 6, 180, 0, 0, 0, sm::kPageDWaitStream},
    {PageDStepEnd::kShow, 9, 7, 120, 10, 15, 13, 1277},
    {PageDStepEnd::kWait, 10, 8, 240, 0, 0, 0, sm::kPageDWaitStream},
    {PageDStepEnd::kShow, 11, 9, 120, 12, 16, 14, 1278},
    {PageDStepEnd::kLast, 12, 10, 300, 0, 0, 0, 0},
};

// Places a show step's element at its frame of data B, less half the picture's
// width; a frame or picture the files do not hold shows nothing.
void PageDStepShowPicture(const PageDStep& step) {
  const ScreenM2Res& block = ScreenM2Block();
  SpriteCreate(step.element, kPageDShowFirstImage, kPageDShowMode, 0);
  SpriteSetFrame(step.element, kPageDShowNextImage);
  // The image's entry is checked before its frame is read from data B.
  if (SpriteImageEntryOf(*gSpriteGroupCurrent, step.frame_image, "page D's show step") == 0) return;
  const uint32_t frame = SpriteSheetGetFrame(block.head.data[1], step.frame_image, 0);
  const std::optional<SpriteImageSize> size = SpriteSheetImageSizeOf(block.head.data[0], step.size_image);
  if (frame == 0 || !size) return;
  const float w = size->width;
  const float h = size->height;
  SpriteSetTexture(step.element, step.size_image);
  // Only x is shifted; y is the frame's own. Taking the half as 0.5, a picture 200 wide at frame x
  // 640 starts at 540.
  SpriteSetValueA(step.element, rex::Load<float>(frame + 16) - w * sm::ImageFloat(sm::kHalfSize),
                  rex::Load<float>(frame + 20));
  SpriteSetSizeB(step.element, w, h);
}

// The body behind all eleven step functions; `next` is the guest address of the state that
// follows. The order within a frame is count, Start, holder, end of step, so a holder can still be
// spawned on the step's last frame.
void PageDStepRun(uint32_t task, int32_t index, uint32_t next) {
  const PageDStep& step = kPageDSteps[index];
  rex::be<int32_t>& counter = ScreenMCounter(task);
  rex::be<int32_t>& skipped = ScreenMWord(task, kPageDStepSkipWord);
  rex::be<int32_t>& spawned = ScreenMWord(task, kPageDStepHolderWord);
  counter = counter + 1;
  // Start does not shorten the steps: they go on running while the flow acts on the cover. The
  // skip word stays set from step to step, which limits the request to one per visit.
  if ((ScreenMFlowPressed() & sm::kStartBit) != 0 && skipped == 0) {
    FlowTransitionCover(sm::kCoverPage, 0u);
    skipped = 1;
  }
  if ((SpriteGetState(step.watched) & sm::kFollowUpBit) != 0 && spawned == 0) {
    ScreenMHolderSpawn(step.holder_slot);
    // Set whatever the outcome of the spawn, so a failed one is not tried again. If the element
    // never reaches its follow-up image within the step, that step spawns no holder.
    spawned = 1;
  }
  if (counter < step.frames) return;
  // Both words are shared by the steps, so they are cleared for the next one. A holder word left
  // at 1 would keep the next step from spawning.
  counter = 0;
  spawned = 0;
  switch (step.end) {
    case PageDStepEnd::kWait:
      ScreenMStreamStart(0, step.stream, kStreamVolumeSetting);
      break;
    case PageDStepEnd::kFirstShow:
      // The first show step makes its element without looking up a picture or place, so its two
      // image fields are not read.
      SpriteCreate(step.element, kPageDShowFirstImage, kPageDShowMode, 0);
      SpriteSetFrame(step.element, kPageDShowNextImage);
      ScreenMStreamStart(1, step.stream, kStreamVolumeSetting);
      break;
    case PageDStepEnd::kShow:
      PageDStepShowPicture(step);
      ScreenMStreamStart(1, step.stream, kStreamVolumeSetting);
      break;
    case PageDStepEnd::kLast:
      break;
  }
  ScreenMSwitch(task, next);
}

// Takes the function as a template argument, so its guest address can be asked for by type.
template <auto Next>
constexpr uint32_t PageDStepNext() {
  return rex::GuestAddressOfFunction<Next>();
}

// The holder's words from +48: data A, its priority, the part's high half-word,
// 2, the frame's position as two half-words, four floats of the part, and
// eight child-task words.
struct ScreenMHolder {
  rex::be<uint32_t> data;         // +48
  rex::be<uint16_t> priority;     // +52
  rex::be<uint16_t> part_high;    // +54
  rex::be<uint32_t> two;          // +56
  rex::be<uint16_t> frame_x;      // +60
  rex::be<uint16_t> frame_y;      // +62
  rex::be<float> part_36;         // +64
  rex::be<float> part_32;         // +68
  rex::be<float> part_44;         // +72
  rex::be<float> part_40;         // +76
  rex::be<uint32_t> children[8];  // +80
};
REX_CHECK_SIZE(ScreenMHolder, 64);

// Keeps the low 16 bits, so -1.0 becomes 0xFFFF and 70000.0 becomes 4464.
uint16_t PageDHolderHalf(float value) { return static_cast<uint16_t>(qvr1::gf::ToInt32Saturating(value) & 0xFFFF); }

}  // namespace

// Each step has a function of its own because a task's state is a function address. The index must
// match the row in kPageDSteps, and the template argument fixes the order of play.
void ScreenMPageDWait1(uint32_t task) { PageDStepRun(task, 0, PageDStepNext<&ScreenMPageDShow0>()); }
void ScreenMPageDShow0(uint32_t task) { PageDStepRun(task, 1, PageDStepNext<&ScreenMPageDWait2>()); }
void ScreenMPageDWait2(uint32_t task) { PageDStepRun(task, 2, PageDStepNext<&ScreenMPageDShow1>()); }
void ScreenMPageDShow1(uint32_t task) { PageDStepRun(task, 3, PageDStepNext<&ScreenMPageDWait3>()); }
void ScreenMPageDWait3(uint32_t task) { PageDStepRun(task, 4, PageDStepNext<&ScreenMPageDShow2>()); }
void ScreenMPageDShow2(uint32_t task) { PageDStepRun(task, 5, PageDStepNext<&ScreenMPageDWait4>()); }
void ScreenMPageDWait4(uint32_t task) { PageDStepRun(task, 6, PageDStepNext<&ScreenMPageDShow3>()); }
void ScreenMPageDShow3(uint32_t task) { PageDStepRun(task, 7, PageDStepNext<&ScreenMPageDWait5>()); }
void ScreenMPageDWait5(uint32_t task) { PageDStepRun(task, 8, PageDStepNext<&ScreenMPageDShow4>()); }
void ScreenMPageDShow4(uint32_t task) { PageDStepRun(task, 9, PageDStepNext<&ScreenMPageDWait6>()); }
void ScreenMPageDWait6(uint32_t task) { PageDStepRun(task, 10, PageDStepNext<&ScreenMPageDStateEnd>()); }

// Asks for the cover only if Start has not already done so during the steps.
void ScreenMPageDStateEnd(uint32_t task) {
  if (ScreenMWord(task, kPageDStepSkipWord) == 0) FlowTransitionCover(sm::kCoverPage, 0u);
  ScreenMSwitch(task, kTaskIdle);
}

void ScreenMHolderSpawn(int32_t slot) {
  if (slot < 0 || slot >= sm::kHolderSlots) {
    rex::log::Get("frontend").error("screen M: there is no holder slot {}", slot);
    return;
  }
  ScreenM2Res& block = ScreenM2Block();
  // Slots are 16 apart in priority: slot 3 gets the base plus 48. The same value, cut to 16 bits,
  // goes into the holder's words.
  const uint32_t priority = sm::kHolderPriority + 16 * static_cast<uint32_t>(slot);
  const uint32_t task = ScreenMTaskCreate(rex::GuestAddressOfFunction<&StubNoOp>(), priority, sm::kHolderTaskName);
  // Stored before the test, so a task that could not be created leaves 0 in its slot.
  block.holders[slot] = task;
  if (task == 0) return;
  const int32_t image = sm::kHolderImages[static_cast<size_t>(slot)];
  // The early returns from here on keep the new task in its slot but leave its words from +48
  // unwritten.
  if (SpriteImageEntryOf(*gSpriteGroupCurrent, image, "ScreenMHolderSpawn") == 0) return;
  const uint32_t sheet = block.head.data[1];
  const uint32_t part = SpriteSheetGetPart(sheet, image, 0);
  const uint32_t frame = SpriteSheetGetFrame(sheet, image, 0);
  if (part == 0 || frame == 0) return;
  ScreenMHolder& holder = *rex::GuestPtr<ScreenMHolder>(task + 48);
  // Clears all 64 bytes first, so the eight child words start at zero; no line below sets them.
  holder = ScreenMHolder{};
  holder.data = block.head.data[0];
  holder.priority = static_cast<uint16_t>(priority);
  // Takes the upper half of the word at +4: 0x12345678 gives 0x1234.
  holder.part_high = static_cast<uint16_t>(rex::Load<uint32_t>(part + 4) >> 16);
  holder.two = 2u;
  holder.frame_x = PageDHolderHalf(rex::Load<float>(frame + 16));
  holder.frame_y = PageDHolderHalf(rex::Load<float>(frame + 20));
  holder.part_36 = rex::Load<float>(part + 36);
  holder.part_32 = rex::Load<float>(part + 32);
  holder.part_44 = rex::Load<float>(part + 44);
  holder.part_40 = rex::Load<float>(part + 40);
}

REX_FUNC(ScreenMPageDWait1);
REX_FUNC(ScreenMPageDShow0);
REX_FUNC(ScreenMPageDWait2);
REX_FUNC(ScreenMPageDShow1);
REX_FUNC(ScreenMPageDWait3);
REX_FUNC(ScreenMPageDShow2);
REX_FUNC(ScreenMPageDWait4);
REX_FUNC(ScreenMPageDShow3);
REX_FUNC(ScreenMPageDWait5);
REX_FUNC(ScreenMPageDShow4);
REX_FUNC(ScreenMPageDWait6);
REX_FUNC(ScreenMPageDStateEnd);
REX_FUNC(ScreenMHolderSpawn);
