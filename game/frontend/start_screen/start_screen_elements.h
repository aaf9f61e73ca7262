// The start screen's elements: one image of one of its three sprite sets,
// shown as a pair of tasks, an animator (SpriteAnimWork at task +48) that runs
// first and the shared element draw task (SpriteElementWork at +48, its
// position offset at +96) that posts the image to the draw list. The
// screen's task slots hold the animators; a slot is cleared when its pair is
// killed, so no later state kills a record that was handed out again.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"

// The image entry of image `image` of sprite set `set`; 0 when the set's sheet lacks it.
uint32_t SceneAImageEntry(int32_t set, int32_t image);
// Whether `length` bytes at `at` lie inside the sheet of sprite set `set` (its loaded file from the sheet on).
bool SceneASheetHolds(int32_t set, uint32_t at, uint64_t length);
// The reference point of image `image` of sprite set `set` (its first frame's
// position); (0, 0, 0, 1) when the sheet lacks it.
Vec4 SceneAReference(int32_t set, int32_t image);
// ref(set, image) - ref(set, from_image), w from the first: where an element
// placed for image `from_image` shows at image `image`'s place.
Vec4 SceneAReferenceOffset(int32_t set, int32_t image, int32_t from_image);
// An element pair on image `image` of set `set`: draw task at `draw_priority`,
// animator 0x100 before it, the animator's mode and follow-up image (of the
// follow-up set); with `at_end` both tracks start on their last frame.
// Returns the animator; 0 (logged) when the sheet lacks the image or a task
// could not be made. A follow-up the sheet lacks makes the element hold.
uint32_t SceneAElementCreate(int32_t set, int32_t image, uint32_t draw_priority, int32_t mode, int32_t follow_set,
                             int32_t follow_image, bool at_end = false);
// Starts the element of animator `anim` over on image `image` of set `set`:
// both tracks at 0 with speed 1, the draw task showing the image; mode,
// follow-up, data block and offset stay. Nothing happens (logged) for a
// missing animator or image.
void SceneAElementRestart(uint32_t anim, int32_t set, int32_t image);
// The larger of the two track lengths of animator `anim`, truncated; 0 for none.
int32_t SceneAElementLength(uint32_t anim);
// The draw task of animator `anim` (0 for none).
uint32_t SceneAElementDrawTask(uint32_t anim);
// Sets the position offset of the draw task of animator `anim`.
void SceneAElementSetOffset(uint32_t anim, const Vec4& offset);
// Kills the pair in task slot `slot` (the draw task, then the animator) and clears the slot.
void SceneAKillSlot(int32_t slot);
// Restarts the pair in slot `slot` in hold mode on image `image` of set `set`.
void SceneARetargetSlot(int32_t slot, int32_t set, int32_t image);

// The animators' states: one frame of the tracks (the element switching to
// its follow-up after a run in mode -1), and the cursor slide, which also
// moves its draw task's offset towards the item in the animator's word +60.
void SceneAElementAnimate(uint32_t task);
void SceneACursorSlideAnimate(uint32_t task);
// The animator word +60 of the cursor slide: the item it moves to.
inline constexpr uint32_t kSceneASlideTargetWord = 60;
