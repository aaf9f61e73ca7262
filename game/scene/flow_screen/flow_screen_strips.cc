/*
 * Builds the flow screen's scrolling strips and moves them. FlowScreenBuildStrips makes two tasks
 * for each entry of kFlowScreenStrips: an element holding the picture to draw, and a scroller that
 * keeps the element's address. Each run of FlowScreenStripTask then steps the scroller's position
 * and copies it into the element. Image sizes come from the sheets in gFlowScreen, so these must
 * be in place before the strips are built; the same look-up runs again when a strip changes to its
 * second image.
 */
#include <algorithm>

#include "game/core/math/vec4.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/scene/flow_screen/flow_screen.h"
#include "game/scene/flow_screen/flow_screen_parts.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kElementParameterBase = 24;
constexpr uint32_t kElementParameterScale = 0x1000;

}  // namespace

FlowScreenImage FlowScreenImageOf(int32_t sheet, int32_t image) {
  const uint32_t address =
      sheet >= 0 && sheet < static_cast<int32_t>(kFlowScreenSheetCount) ? gFlowScreen->sheets[sheet].Get() : 0;
  const uint32_t entry = SpriteSheetImageEntryOf(address, image);
  if (entry == 0) {
    rex::log::Get("scene").error("the flow screen's sheet {} holds no image {}", sheet, image);
    return {};
  }
  // A sheet's image keeps its width and height where a shape entry keeps its two periods.
  const ShapeEntry& e = *rex::GuestPtr<ShapeEntry>(entry);
  return {entry, e.frame_period, e.part_period};
}

void FlowScreenFillImage(uint32_t descriptor, int32_t sheet, int32_t image) {
  FlowScreenElement& d = *rex::GuestPtr<FlowScreenElement>(descriptor);
  const FlowScreenImage found = FlowScreenImageOf(sheet, image);
  // The task's record may keep another task's words here: task creation clears only the first of the work area.
  d.flags = 0u;
  d.override_part = 0u;
  d.image = found.entry;
  // An image that was not found has entry 0; it gets no key tables, because reading them would go
  // through a null entry.
  d.frames = found.entry == 0 ? 0u : rex::GuestPtr<ShapeEntry>(found.entry)->frame_keys.Get();
  d.x = 0.0f;
  d.width = static_cast<float>(found.width);
  d.parts = found.entry == 0 ? 0u : rex::GuestPtr<ShapeEntry>(found.entry)->part_keys.Get();
  d.y = 0.0f;
  d.height = static_cast<float>(found.height);
}

// Puts the scroller back at the origin for a new image, with a step of one unit on both axes.
// Mode, second image and element stay as they are: the caller sets them.
void FlowScreenStripRestart(uint32_t scroller, const FlowScreenImage& image) {
  FlowScreenStrip& s = FlowScreenWork<FlowScreenStrip>(scroller);
  s.image = image.entry;
  s.image_again = image.entry;
  s.x = 0.0f;
  s.x_step = 1.0f;
  s.width = static_cast<float>(image.width);
  s.y = 0.0f;
  s.y_step = 1.0f;
  s.height = static_cast<float>(image.height);
}

void FlowScreenBuildStrips(uint32_t screen_task) {
  const uint32_t element_update = uint32_t{gSceneModules->slots[kModuleTexturedElementUpdate]};
  // Collects the largest width or height over the strips made: images of 640 x 64 and 32 x 720
  // give a countdown of 720.
  int32_t reveal = 0;
  for (uint32_t index = 0; index < kFlowScreenStrips.size(); ++index) {
    const FlowScreenStripEntry& entry = kFlowScreenStrips[index];
    const uint32_t priority = kFlowScreenStripPriority + index;
    const uint32_t element =
        FlowScreenTaskCreate(element_update, priority + kFlowScreenElementOffset, kFlowScreenElementName);
    const uint32_t scroller =
        FlowScreenTaskCreate(rex::GuestAddressOfFunction<&FlowScreenStripTask>(), priority, kFlowScreenStripName);
    if (element == 0 || scroller == 0) {
      rex::log::Get("scene").error("the flow screen's strip {} could not be made", index);
      continue;
    }
    FlowScreenElement& e = FlowScreenWork<FlowScreenElement>(element);
    e.data = gFlowScreen->data[entry.sheet];
    e.image = 0;
    // Sheet 2 gives (2 + 24) x 0x1000 = 0x1A000.
    e.parameter = (entry.sheet + kElementParameterBase) * kElementParameterScale;
    VecSetZero(rex::GuestAddressOf(&e.tint));
    // FlowScreenFillImage takes the address of the element record, not of the task that holds it,
    // hence the 48.
    FlowScreenFillImage(element + 48, entry.sheet, entry.image);
    gFlowScreen->tasks[entry.slot] = scroller;

    FlowScreenStrip& s = FlowScreenWork<FlowScreenStrip>(scroller);
    const bool has_second = entry.second_image != kNoSecondImage;
    // Mode -1 makes one horizontal pass and then changes to the second image, 0 makes one pass and
    // stays at the end, 1 wraps round.
    s.mode = has_second ? -1 : 0;
    // Sheet and image share one word, which FlowScreenStripTask splits again: sheet 3, image 5 is
    // 0x00030005.
    s.second_image = has_second ? (entry.sheet << 16) | entry.second_image : 0;
    s.element = element;
    const FlowScreenImage image = FlowScreenImageOf(entry.sheet, entry.image);
    FlowScreenStripRestart(scroller, image);
    reveal = std::max({reveal, image.width, image.height});
    if (entry.slot == kFlowScreenChoiceSlot) {
      s.mode = 1;
      FlowScreenGoIdle(element);  // hidden until the prompt shows
    }
  }
  FlowScreenTaskCreate(uint32_t{gSceneModules->slots[kModuleDrawListClear]}, kFlowScreenListClearPriority,
                       kFlowScreenListClearName);
  FlowScreenTaskCreate(uint32_t{gSceneModules->slots[kModuleDrawListDraw]}, kFlowScreenListDrawPriority,
                       kFlowScreenListDrawName);
  FlowScreenTask& screen = *rex::GuestPtr<FlowScreenTask>(screen_task);
  screen.countdown = reveal;
  screen.choice = 1;
}

void FlowScreenStripTask(uint32_t task) {
  FlowScreenStrip& s = FlowScreenWork<FlowScreenStrip>(task);
  const uint32_t element = s.element;
  float x = s.x + s.x_step;
  if (s.mode > 0) {
    // The wrap goes back by width - 1, not by width: with a width of 256, x steps from 255 to 256
    // and lands on 1.
    if (x >= s.width) x -= s.width - 1.0f;
  } else if (x > s.width - 1.0f) {
    x = s.width - 1.0f;
    if (s.mode == -1) {
      const int32_t sheet = s.second_image >> 16;
      const int32_t image = s.second_image & 0xFFFF;
      FlowScreenFillImage(element + 48, sheet, image);
      FlowScreenStripRestart(task, FlowScreenImageOf(sheet, image));
      s.mode = 1;
      s.second_image = 0;
      // The local x still holds the old image's end and would otherwise overwrite the restarted
      // position below.
      x = 0.0f;
    }
  }
  s.x = x;
  FlowScreenElement& e = FlowScreenWork<FlowScreenElement>(element);
  e.x = x;
  float y = s.y + s.y_step;
  // Unlike x, y wraps in mode -1 too, so a strip can cycle vertically while its first horizontal
  // pass is still running.
  if (s.mode != 0) {
    if (y >= s.height) y -= s.height - 1.0f;
  } else if (y > s.height - 1.0f) {
    y = s.height - 1.0f;
  }
  s.y = y;
  e.y = y;
}

REX_FUNC(FlowScreenFillImage);
REX_FUNC(FlowScreenBuildStrips);
REX_FUNC(FlowScreenStripTask);
