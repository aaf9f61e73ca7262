/*
 * Moves a picture's colour, anchor or size to a target over a number of frames. A command runs
 * StartTransition, which stores target and count in the record and installs the hook; the hook
 * runs StepTransition, which works out the frame's factor and hands it to a small update lambda.
 * The record carries the state between frames, while the picture number is read from the thread's
 * stack on each run, so those words must stay in place until the hook ends.
 */
#include "game/script/picture/picture_transitions.h"

#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/script/clock/time_cursor.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "game/script/picture/picture_images.h"
#include "game/script/picture/picture_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using Counter = rex::be<float> PictureRecord::*;

// What each transition reads and writes.
struct Transition {
  const char* name;
  // Fade has the picture at word 5 and so its count at word 4; the target's words lie below that.
  uint32_t picture_word;  // the frame count is the word above it
  Counter frames_left;
};

constexpr Transition kFade{"EventHookPictureFade", 5, &PictureRecord::colour_frames};
constexpr Transition kMove{"EventHookPictureMove", 4, &PictureRecord::move_frames};
constexpr Transition kScale{"EventHookPictureScale", 3, &PictureRecord::scale_frames};

PictureRecord* PictureOf(uint32_t work, uint32_t thread, const Transition& transition, const char* caller) {
  return PictureRecordOf(CommandContextSlot(work), CommandWord(thread, transition.picture_word), caller);
}

uint32_t EndHeld(uint32_t work) {
  // Uninstalls the hook, so the thread is no longer held by it.
  ScriptWorkAt(work).pre_hook_b = 0;
  return kScriptContinue;
}

// One frame of a transition: the factor toward the target, and the count
// down by one unless the context is paused. `update(picture, factor)` moves
// the value; it returns false to end the transition.
template <typename Update>
uint32_t StepTransition(uint32_t work, uint32_t thread, const Transition& transition, Update&& update) {
  PictureRecord* picture = PictureOf(work, thread, transition, transition.name);
  if (picture == nullptr) return EndHeld(work);
  const float left = picture->*transition.frames_left;
  // Written as a negated comparison so that a NaN count ends the transition too, along with zero
  // and negative ones.
  if (!(left > 0.0f)) return EndHeld(work);
  // Dividing by the frames left gives equal steps. From 0 to 1 in 4 frames the factors are 1/4,
  // 1/3, 1/2 and 1, and the value goes 0.25, 0.5, 0.75, 1.
  float factor = 1.0f / left;
  // A count between 0 and 1 would overshoot the target: 0.5 left gives a factor of 2.
  if (factor > 1.0f) factor = 1.0f;
  if (ScriptContextAt(ScriptWorkAt(work).context).state == kScriptStatePaused) {
    // The update still runs with this factor, so the value stays put but the corners are laid out
    // again and a missing image can still end the hook.
    factor = 0.0f;
  } else {
    picture->*transition.frames_left = left - 1.0f;
  }
  if (!update(*picture, factor)) return EndHeld(work);
  return kScriptWaitResume;
}

// The command: `store(picture)` sets the target, then the count, the time
// cursor and the hook, whose first frame runs at once.
template <uint32_t (*kHook)(uint32_t, uint32_t), typename Store>
uint32_t StartTransition(uint32_t work, uint32_t thread, const Transition& transition, const char* command,
                         Store&& store) {
  PictureRecord* picture = PictureOf(work, thread, transition, command);
  if (picture == nullptr) return kScriptContinue;
  // The target and the count must both be in the record before the hook is called below, since its
  // first step uses them.
  store(*picture);
  const int32_t frames = CommandWord(thread, transition.picture_word - 1);
  picture->*transition.frames_left = static_cast<float>(frames);
  ScriptTimeCursorAdd(work, thread, frames);
  // Installed before the direct call because that call may clear it again. With a count of 0 the
  // hook ends at once, and installing it afterwards would leave it behind. The target is then
  // stored but the value does not move.
  ScriptWorkAt(work).pre_hook_b = rex::GuestAddressOfFunction<kHook>();
  return kHook(work, thread);
}

}  // namespace

uint32_t EventHookPictureFade(uint32_t work, uint32_t thread) {
  return StepTransition(work, thread, kFade, [](PictureRecord& picture, float k) {
    const float keep = 1.0f - k;
    // At a factor of 1 the old value's weight is 0, so the last frame gives the target without a
    // remainder from earlier rounding.
    const auto mix = [&](rex::be<float>& value, float target) { value = value * keep + target * k; };
    mix(picture.colour.x, picture.target_colour.x);
    mix(picture.colour.y, picture.target_colour.y);
    mix(picture.colour.z, picture.target_colour.z);
    mix(picture.colour.w, picture.target_colour.w);
    return true;
  });
}
REX_FUNC_AT(EventHookPictureFade, 0x8214E478);

uint32_t EventHookPictureMove(uint32_t work, uint32_t thread) {
  return StepTransition(work, thread, kMove, [](PictureRecord& picture, float k) {
    const uint32_t anchor = rex::GuestAddressOf(&picture.anchor);
    // The anchor is both source and destination, so each frame starts from where the last one
    // ended.
    Vec4Lerp(anchor, anchor, rex::GuestAddressOf(&picture.target_anchor), k);
    // Also moves corner 0 of uncentred axes, which the plain layout would leave behind.
    PicturePlaceAtAnchor(picture);
    return true;
  });
}
REX_FUNC_AT(EventHookPictureMove, 0x8214E6A8);

uint32_t EventHookPictureScale(uint32_t work, uint32_t thread) {
  return StepTransition(work, thread, kScale, [](PictureRecord& picture, float k) {
    PictureImageSize image{};
    // The size is looked up every frame, so a change of image during the transition changes the
    // size being approached.
    if (!PictureImageSizeOf(picture.image, picture.image_index, kScale.name, image)) return false;
    // Despite its name, target_size receives the distance still to go, which the Fms calls below
    // compute as image size times scale minus current size. For a 64 wide image at scale 2, a
    // width of 64 and a factor of 1/4, the distance is 64 and the width becomes 80.
    const auto approach = [k](rex::be<float>& size, float target_size) { size = qvr1::gf::Fma(target_size, k, size); };
    approach(picture.width, qvr1::gf::Fms(image.width, picture.target_scale_x, picture.width));
    approach(picture.height, qvr1::gf::Fms(image.height, picture.target_scale_y, picture.height));
    PictureLayout(picture);
    return true;
  });
}
REX_FUNC_AT(EventHookPictureScale, 0x8214E7F0);

uint32_t EventCmdPictureFade(uint32_t work, uint32_t thread) {
  return StartTransition<&EventHookPictureFade>(
      work, thread, kFade, "EventCmdPictureFade", [thread](PictureRecord& picture) {
        // The last word pushed is word 0, so the first colour component is the deepest of the
        // four.
        picture.target_colour =
            Vec4{CommandFloat(thread, 3), CommandFloat(thread, 2), CommandFloat(thread, 1), CommandFloat(thread, 0)};
      });
}
REX_FUNC_AT(EventCmdPictureFade, 0x82152A90);

uint32_t EventCmdPictureMove(uint32_t work, uint32_t thread) {
  return StartTransition<&EventHookPictureMove>(
      work, thread, kMove, "EventCmdPictureMove", [thread](PictureRecord& picture) {
        picture.target_anchor = Vec4{CommandFloat(thread, 2), CommandFloat(thread, 1), CommandFloat(thread, 0), 1.0f};
      });
}
REX_FUNC_AT(EventCmdPictureMove, 0x82152B38);

uint32_t EventCmdPictureScale(uint32_t work, uint32_t thread) {
  return StartTransition<&EventHookPictureScale>(work, thread, kScale, "EventCmdPictureScale",
                                                 [thread](PictureRecord& picture) {
                                                   // Stores the scale and not a finished size; the hook
                                                   // multiplies it by the image's size on each frame.
                                                   picture.target_scale_x = CommandFloat(thread, 1);
                                                   picture.target_scale_y = CommandFloat(thread, 0);
                                                 });
}
REX_FUNC_AT(EventCmdPictureScale, 0x82152BE8);
