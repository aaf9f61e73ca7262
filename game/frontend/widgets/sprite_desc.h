// Sprite elements of the front-end screens: an element is a draw task whose
// work area starts with a SpriteDesc (one image entry of a loaded sprite sheet,
// its two track clocks and its draw flags) followed by the element's position,
// and an animation task whose work area (SpriteAnimWork) advances those clocks
// once per frame and can switch the element to a queued image when a one-shot
// run ends. Every screen file keeps its own sprite-set table (guest words, one
// relocated sprite sheet per set) and binds the two shared bodies below to it
// in its own SpriteDescInit and SpriteAnimTask.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/render/shapes/shape_data.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

// [SpriteTaskDraw's descriptor] The first 48 bytes of an element draw task's work area.
struct SpriteDesc {
  rex::be<uint32_t> owner_word;     // +0 the owner's (the skill card keeps its face mask at +2)
  rex::be<uint32_t> flags;          // +4 draw flags of DrawListAddByPosition
  rex::be<uint32_t> package;        // +8 data block made current before drawing
  rex::be<uint32_t> package_param;  // +12
  rex::be<uint32_t> entry;          // +16 64-byte image entry of the sheet
  rex::be<uint32_t> track_a;        // +20 frame keys (entry word +52)
  rex::be<float> clock_a;           // +24
  rex::be<float> length_a;          // +28 entry word +32 as a float
  rex::be<uint32_t> track_b;        // +32 part keys (entry word +60)
  rex::be<float> clock_b;           // +36
  rex::be<float> length_b;          // +40 entry word +36 as a float
  rex::be<uint32_t> tail;           // +44 override part record, 0 = none
};
REX_CHECK_OFFSET(SpriteDesc, entry, 16);
REX_CHECK_OFFSET(SpriteDesc, track_b, 32);
REX_CHECK_OFFSET(SpriteDesc, tail, 44);
REX_CHECK_SIZE(SpriteDesc, 48);

// The work area of an element draw task (task +48): the descriptor, then the
// offset added to the element's own position (task +96).
struct SpriteElementWork {
  SpriteDesc desc;
  Vec4 position;
};
REX_CHECK_OFFSET(SpriteElementWork, position, 48);
REX_CHECK_SIZE(SpriteElementWork, 64);

// The work area of an animation task (task +48).
struct SpriteAnimWork {
  rex::be<int32_t> mode;           // +0 above 0 loop, 0 run once and hold, below 0 run once then switch
  rex::be<int16_t> queued_set;     // +4 the image switched to when mode is negative
  rex::be<uint16_t> queued_image;  // +6
  rex::be<uint32_t> word;          // +8 the owner's
  uint8_t unused_12[8];            //
  rex::be<uint32_t> entry;         // +20 image entry animated
  rex::be<float> length_a;         // +24
  rex::be<float> clock_a;          // +28
  rex::be<float> step_a;           // +32
  rex::be<float> length_b;         // +36
  rex::be<float> clock_b;          // +40
  rex::be<float> step_b;           // +44 0.0 holds the second clock where the owner set it
  rex::be<uint32_t> target;        // +48 the draw task whose descriptor this task drives
};
REX_CHECK_OFFSET(SpriteAnimWork, queued_image, 6);
REX_CHECK_OFFSET(SpriteAnimWork, entry, 20);
REX_CHECK_OFFSET(SpriteAnimWork, step_b, 44);
REX_CHECK_OFFSET(SpriteAnimWork, target, 48);
REX_CHECK_SIZE(SpriteAnimWork, 52);

inline constexpr uint32_t kSpriteTaskWorkOffset = 48;  // where a task's work area starts

// Fills the descriptor at `desc` from image `image` of set `set` of the
// sprite-set table at `sets`: flags 0, the entry, both tracks with clocks 0.0
// and their lengths, tail 0. The owner's words (+0, +8, +12) stay. An image
// the set's sheet lacks (or a set without a sheet) leaves entry, tracks and
// lengths 0, logged: the element draws nothing. The set itself comes from the
// screens' own tables and is not checked.
void SpriteDescInitOver(uint32_t sets, uint32_t desc, int32_t set, int32_t image);
// One frame of the animation task `task` over the sprite-set table `sets`:
// both clocks advance by their steps and loop (to frame 1, not 0), hold on the
// last frame, or, in a negative mode, the element switches to the queued
// image when the first clock would pass its last frame and loops from then on.
void SpriteAnimTaskOver(uint32_t sets, uint32_t task);
// The same frame for an element whose longer track decides when a run ends
// (the first on equal lengths): both clocks loop in a positive mode or hold
// on their last frame, and in a negative mode the element switches when the
// deciding clock would pass its last frame.
void SpriteAnimLongerOver(uint32_t sets, uint32_t task);
// The next value of a looping clock: past the last frame it goes on at frame 1
// (a length of 1 never wraps).
float SpriteAnimLooped(float next, float length);
// Switches the animation task's element to its queued image: the descriptor
// rebuilt, the lengths from the new entry, clocks 0.0, steps 1.0, mode 1
// (loop) and the queued image 0.
void SpriteAnimSwitchToQueued(uint32_t sets, uint32_t task);
// Sets an animation task's work up from the image entry its element shows:
// both lengths from the entry, clocks 0.0, steps 1.0, the mode, the queued
// image and the element driven.
void SpriteAnimWorkSet(uint32_t task, uint32_t element, int32_t mode, int16_t queued_set, uint16_t queued_image);
// Starts an animation work area's two tracks over image entry `entry` (any work area that lays its entry,
// lengths, clocks and steps out as SpriteAnimWork does): the lengths from the entry's periods (0 for entry 0,
// an image the sheet lacks), clocks 0.0, steps 1.0.
template <typename Work>
void SpriteAnimTracksStart(Work& w, uint32_t entry) {
  const ShapeEntry e = entry != 0 ? *rex::GuestPtr<ShapeEntry>(entry) : ShapeEntry{};
  w.entry = entry;
  w.length_a = static_cast<float>(static_cast<int32_t>(e.frame_period));
  w.clock_a = 0.0f;
  w.step_a = 1.0f;
  w.length_b = static_cast<float>(static_cast<int32_t>(e.part_period));
  w.clock_b = 0.0f;
  w.step_b = 1.0f;
}
