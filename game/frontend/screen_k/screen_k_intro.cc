// The intro: five frames after the set-up the cover lifts and the music
// starts; then the frame keys of the timeline image serve as a script, one
// frame a run, each key's angle word its event. At the timeline's end the
// preview and the detail sprite of the choice come, and the menu takes over.
#include <algorithm>
#include <cstring>

#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/frontend/screen_k/screen_k.h"
#include "game/frontend/screen_k/screen_k_parts.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/scene/flow/records/game_state.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

// Without a timeline the count is 0 and the pointer null; a negative key count is also read as 0,
// so the searches below touch no key.
const ShapeFrameKey* ScreenKTimelineKeys(const ScreenKMainWork& main, int32_t& count) {
  count = 0;
  if (main.timeline == 0) return nullptr;
  const ShapeEntry& e = *rex::GuestPtr<ShapeEntry>(main.timeline);
  count = std::max<int32_t>(e.frame_key_count, 0);
  return rex::GuestPtr<ShapeFrameKey>(e.frame_keys);
}

// The key's angle is a float that carries an event number, so 2.0 becomes event 2.
int32_t ScreenKEventOf(const ShapeFrameKey& key) { return qvr1::gf::ToInt32Saturating(key.angle.Get()); }

// The last key whose frame is not after `position`; -1 when the first key is after it.
int32_t ScreenKCurrentKey(const ShapeFrameKey* keys, int32_t count, float position) {
  // With keys at frames 0, 10 and 20, position 15 stops at the third key and steps back to the
  // second, position 20 gives the third, and 25 runs off the end and also gives the third. An
  // empty track gives -1.
  int32_t j = 0;
  while (j < count && static_cast<float>(keys[j].frame.Get()) < position) ++j;
  if (j == count) return count - 1;
  if (static_cast<float>(keys[j].frame.Get()) != position) --j;
  return j;
}

// The frames the items take to fly in: from the key that fired to the first
// key after key 0 that brings the template sprite in; at least one frame.
int32_t ScreenKApproachFrames(const ShapeFrameKey* keys, int32_t count, int32_t fired) {
  // Key 0 is passed over because its event does not fire: the main task starts with key 0 as the
  // last one fired.
  int32_t k = 1;
  while (k < count && keys[k].angle.Get() != static_cast<float>(screen_k::kEventTemplate)) ++k;
  if (k == count) {
    ScreenKLog().error("screen K: the timeline has no key that brings the template in; the ring stands at once");
    return 1;
  }
  // If the ring's key lies at frame 30 and the template's at 75, the items fly for 45 frames. The
  // 64-bit difference cannot overflow, whatever the two frame words hold.
  const int64_t frames = int64_t{keys[k].frame.Get()} - keys[fired].frame.Get();
  if (frames < 1) {
    ScreenKLog().error("screen K: the template's key lies {} frames after the ring's; the ring stands at once", frames);
    return 1;
  }
  return static_cast<int32_t>(std::min<int64_t>(frames, INT32_MAX));
}

void ScreenKCarouselBuild(uint32_t task, int32_t approach_frames) {
  using namespace screen_k;
  ScreenKMainWork& main = ScreenKMainOf(task);
  const int32_t count = ScreenKItemCount();
  // The choice and count are set before the template is looked up, so the menu has valid values
  // even if no ring can be built.
  const int32_t stored = std::clamp<int32_t>(gGameState->screen_k_item, 0, count - 1);
  main.selection = stored;
  main.item_count = count;
  // Clears every item slot, not just the first `count`, so no item of a larger ring is left over.
  for (int32_t i = 0; i < kMaxItems; ++i) ScreenKElementKill((*gScreenKTasks)[kFirstItemSlot + i]);
  const uint32_t model = ScreenKImageEntryFor(0, kTemplateImage, "the ring is not built");
  if (model == 0) return;
  const ShapeEntry& templ = *rex::GuestPtr<ShapeEntry>(model);
  // Puts the stored item in front, at slot 0, and the others after it. With six items and item 2
  // stored, item 0 starts at slot 4, item 1 at 5 and item 2 at 0.
  int32_t slot = (count - stored) % count;
  for (int32_t i = 0; i < count; ++i, slot = (slot + 1) % count) {
    ShapeEntry& image = (*gScreenKItemImages)[i];
    // Only the size and the texture rectangle come from the template. The texture index, which
    // tells the items apart, stays as the load set it.
    image.corner0 = templ.corner0;
    image.corner1 = templ.corner1;
    ShapePartKey& part = (*gScreenKItemParts)[i];
    if (templ.part_key_count >= 1) {
      const ShapePartKey& look = *rex::GuestPtr<ShapePartKey>(templ.part_keys);
      std::memcpy(part.tex_rect, look.tex_rect, sizeof(part.tex_rect));
    }
    const uint32_t element = ScreenKTaskCreate(rex::GuestAddressOfFunction<&ScreenKSpriteDescDrawTask>(),
                                               kDrawPriority + static_cast<uint32_t>(i), "K sprite");
    // A failed item is left out and the rest of the ring is still built; the loop header moves the
    // slot on, so the others keep their places.
    if (element == 0) continue;
    SpriteElementWork& work = ScreenKElementOf(element);
    work.desc.package = (*gScreenKData)[0];
    work.desc.package_param = kSet0Param;
    VecSetZero(rex::GuestAddressOf(&work.position));
    // The descriptor is filled by hand because the image is the item's own record and not in a
    // sprite set. The clocks stay at 0, and the item task writes scale and shade into the keys, so
    // two items must not share a track.
    work.desc.entry = rex::GuestAddressOf(&image);
    work.desc.track_a = image.frame_keys;
    work.desc.clock_a = 0.0f;
    work.desc.length_a = static_cast<float>(image.frame_period.Get());
    work.desc.track_b = image.part_keys;
    work.desc.clock_b = 0.0f;
    work.desc.length_b = static_cast<float>(image.part_period.Get());
    work.desc.tail = 0u;
    const uint32_t item_task = ScreenKTaskCreate(rex::GuestAddressOfFunction<&ScreenKItemApproach>(),
                                                 kAnimPriority + static_cast<uint32_t>(i), "K animation");
    if (item_task == 0) {
      // An item's draw task is reached only through its item task, so it does not stay without
      // one.
      TaskKill(element);
      continue;
    }
    ScreenKItemWork& item = ScreenKItemOf(item_task);
    item.remaining = approach_frames;
    item.slot = slot;
    item.element = element;
    item.radius = kStartRadius;
    item.tilt = 0.0f;
    // Starts the item as many steps before its slot angle as it has frames to fly. With 45 frames
    // it begins 45 steps back, and the approach adds one step a run, so it arrives at the slot
    // angle, up to rounding.
    item.angle = qvr1::gf::Fma(-static_cast<float>(approach_frames), kApproachStep, ScreenKSlotAngle(slot, count));
    (*gScreenKTasks)[kFirstItemSlot + i] = item_task;
  }
}

void ScreenKEvent(uint32_t task, int32_t event, int32_t approach_frames) {
  using namespace screen_k;
  // A key with another number does nothing, but it still counts as fired, so the script may hold
  // keys without an event.
  switch (event) {
    case kEventSet1:
      MenuSoundPlay(kSet1Sound);
      ScreenKElementCreate({1, 0, -1, -1, 1, 1, kSet1Slot, 0});
      return;
    case kEventCarousel:
      ScreenKCarouselBuild(task, approach_frames);
      return;
    case kEventTemplate:
      ScreenKElementCreate({0, kTemplateImage, -1, 0, 0, 0, kTemplateSlot, 0});
      return;
    default:
      return;
  }
}

// The timeline's end: the preview of the choice made when the ring was
// built, the detail sprite's entrance on that choice's picture, then the menu.
void ScreenKIntroEnd(uint32_t task) {
  using namespace screen_k;
  const int32_t choice = ScreenKMainOf(task).selection;
  rex::be<uint32_t>& preview_slot = (*gScreenKTasks)[kPreviewSlot];
  // Ends a preview that is still running before its word is overwritten.
  TaskKillWord(preview_slot);
  const uint32_t preview =
      ScreenKTaskCreate(rex::GuestAddressOfFunction<&ScreenKPreviewTask>(), kPreviewPriority, "K preview");
  if (preview != 0) {
    ScreenKPreviewWork& w = *rex::GuestPtr<ScreenKPreviewWork>(preview + kSpriteTaskWorkOffset);
    w.data = (*gScreenKData)[2];
    w.data_param = kPreviewParam;
    // No picture is shown yet, so the first one starts directly with a fade-in instead of fading
    // out an old one.
    w.shown = -1;
    w.wanted = choice;
    w.fade = kPreviewFadeFrames;
    w.place = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    const uint32_t place = ScreenKImageEntryFor(1, kPreviewPlaceImage, "the preview stands at the origin");
    // The image's first frame key serves only as a position. The key count is checked first, so an
    // image without keys leaves the preview at the origin.
    if (place != 0 && rex::GuestPtr<ShapeEntry>(place)->frame_key_count >= 1) {
      w.place = rex::GuestPtr<ShapeFrameKey>(rex::GuestPtr<ShapeEntry>(place)->frame_keys)->position;
    }
    preview_slot = preview;
  }
  const auto picture = static_cast<uint16_t>(choice + kFirstDetailImage);
  // The same picture is shown during the entrance and queued after it, so the change from one to
  // the other keeps the image on screen.
  ScreenKElementCreate({0, kDetailEntrance, choice + kFirstDetailImage, -1, 0, picture, kDetailSlot, 0});
  ScreenKMainSwitchTo<&ScreenKMenuState>(task);
}

}  // namespace

void ScreenKIntroState(uint32_t task) {
  using namespace screen_k;
  ScreenKMainWork& main = ScreenKMainOf(task);
  // The countdown runs beside the timeline in the same runs. If it starts at 5, the fifth run
  // reads 1 and lifts the cover; after that it rests at 0 and this block is skipped.
  const int32_t countdown = main.counter;
  if (countdown != 0) {
    main.counter = countdown - 1;
    if (countdown == 1) {
      ScreenCalls().TransitionStartUncoverFull(-1, 0u);
      SoundCalls().StreamSetVolume(0, gGameState->settings.volumes[0].Get());
      SoundCalls().StreamPlay(0, kIntroStream, 0);
    }
  }
  const float position = main.timeline_position + 1.0f;
  main.timeline_position = position;
  // With a length of 100, position 99 still looks for events and position 100 ends the intro.
  if (position > main.timeline_length - 1.0f) return ScreenKIntroEnd(task);
  int32_t count = 0;
  const ShapeFrameKey* keys = ScreenKTimelineKeys(main, count);
  const int32_t key = ScreenKCurrentKey(keys, count, position);
  // A key stays current for many runs, so its index is compared with the last one fired and its
  // event happens once. Position moves one frame a run.
  if (key < 0 || key == main.last_key) return;
  main.last_key = key;
  const int32_t event = ScreenKEventOf(keys[key]);
  // The flight time is worked out for the ring's key alone; the search logs an error when it finds
  // no template key, which would be misleading for other events.
  const int32_t approach = event == kEventCarousel ? ScreenKApproachFrames(keys, count, key) : 0;
  ScreenKEvent(task, event, approach);
}

REX_FUNC(ScreenKIntroState);
