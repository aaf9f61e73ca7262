/*
 * Builds and drives the task pairs that show sprite images. Creation makes the draw task first,
 * then an animator whose `target` names it; the later helpers take the animator, or a slot holding
 * it, and reach the draw task through that field. Image lookups go through the sheet words in
 * gSceneAWork, so those must be filled before a pair is made or restarted. The cursor-slide
 * animator does the ordinary animation step and then eases its draw task's position.
 */
#include "game/frontend/start_screen/start_screen_elements.h"

#include <algorithm>
#include <cstddef>

#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/start_screen/constants.h"
#include "game/frontend/start_screen/start_screen.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/render/resources/loaded_file.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

namespace ss = start_screen;

rex::log::Logger& SceneAElementLog() { return rex::log::Get("frontend"); }

uint32_t SceneASpriteSets() { return gSceneAWork.address() + offsetof(SceneAWork, sheets); }

SpriteAnimWork& SceneAAnimWork(uint32_t anim) { return *rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset); }

SpriteElementWork& SceneADrawWork(uint32_t draw) {
  return *rex::GuestPtr<SpriteElementWork>(draw + kSpriteTaskWorkOffset);
}

bool SceneASetValid(int32_t set) { return set >= 0 && set < kSceneASheets; }

// Both tracks of the pair on their last frame.
void SceneAElementToEnd(uint32_t anim) {
  // Clocks count from 0, so a track of length 30 ends on 29. The descriptor holds its own copy of
  // both clocks; writing only the animator's would leave the two out of step.
  SpriteAnimWork& a = SceneAAnimWork(anim);
  SpriteDesc& d = SceneADrawWork(a.target).desc;
  a.clock_a = a.length_a - 1.0f;
  a.clock_b = a.length_b - 1.0f;
  d.clock_a = a.clock_a;
  d.clock_b = a.clock_b;
}

}  // namespace

uint32_t SceneAImageEntry(int32_t set, int32_t image) {
  // A set outside the table gives 0, the same answer as an image the sheet lacks, so callers test
  // one value.
  if (!SceneASetValid(set)) return 0;
  return SpriteSheetImageEntryOf(gSceneAWork->sheets[set], image);
}

bool SceneASheetHolds(int32_t set, uint32_t at, uint64_t length) {
  if (!SceneASetValid(set)) return false;
  const uint32_t sheet = gSceneAWork->sheets[set];
  const uint64_t size = FileBytesFrom(sheet);
  // Written with subtractions so that no sum can wrap. With 1000 bytes from the sheet on and `at`
  // 990 bytes in, a length of 16 fails because only 10 remain.
  return at >= sheet && at - sheet <= size && length <= size - (at - sheet);
}

Vec4 SceneAReference(int32_t set, int32_t image) {
  const uint32_t entry = SceneAImageEntry(set, image);
  if (entry == 0) return Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  const ShapeEntry& e = *rex::GuestPtr<ShapeEntry>(entry);
  // The key is read only when the entry counts at least one and the whole key lies inside the
  // sheet.
  if (e.frame_key_count < 1 || !SceneASheetHolds(set, e.frame_keys, sizeof(ShapeFrameKey)))
    return Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  return rex::GuestPtr<ShapeFrameKey>(e.frame_keys)->position;
}

Vec4 SceneAReferenceOffset(int32_t set, int32_t image, int32_t from_image) {
  const Vec4 to = SceneAReference(set, image);
  const Vec4 from = SceneAReference(set, from_image);
  // With x at 120 for `image` and 100 for `from_image` the offset is 20, which moves an element
  // drawn for `from_image` onto the other's place.
  return Vec4{to.x - from.x, to.y - from.y, to.z - from.z, to.w};
}

uint32_t SceneAElementCreate(int32_t set, int32_t image, uint32_t draw_priority, int32_t mode, int32_t follow_set,
                             int32_t follow_image, bool at_end) {
  if (SceneAImageEntry(set, image) == 0) {
    SceneAElementLog().error("start screen: sprite set {} lacks image {}; the element is not shown", set, image);
    return 0;
  }
  // Only a negative mode needs the follow-up, so it is checked for that case alone; mode 0 keeps
  // the element on its first image.
  if (mode < 0 && SceneAImageEntry(follow_set, follow_image) == 0) {
    SceneAElementLog().error("start screen: sprite set {} lacks image {}; the element holds instead", follow_set,
                             follow_image);
    mode = 0;
    follow_set = 0;
    follow_image = 0;
  }
  const uint32_t draw = TaskCreateNamed(rex::GuestAddressOfFunction<&SpriteDescDrawTask>(), 0, draw_priority,
                                        kSceneAGroupBits, kSceneAClassBits, "A element");
  if (draw == 0) return 0;
  const uint32_t anim =
      TaskCreateNamed(rex::GuestAddressOfFunction<&SceneAElementAnimate>(), 0, draw_priority - ss::kAnimBelowDraw,
                      kSceneAGroupBits, kSceneAClassBits, "A animator");
  // Without an animator nothing would hold the draw task's address, so it is ended here rather
  // than left running alone.
  if (anim == 0) {
    TaskKill(draw);
    return 0;
  }
  SpriteElementWork& d = SceneADrawWork(draw);
  d.desc.owner_word = 0u;
  d.desc.package = gSceneAWork->data_blocks[set];
  // Set 0 gives 0x10000, set 1 gives 0x20000.
  d.desc.package_param = static_cast<uint32_t>(set + 1) << 16;
  d.position = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  SpriteDescInitOver(SceneASpriteSets(), draw + kSpriteTaskWorkOffset, set, image);
  SpriteAnimWorkSet(anim, draw, mode, static_cast<int16_t>(follow_set), static_cast<uint16_t>(follow_image));
  SceneAAnimWork(anim).word = 0u;
  // Must follow the set-up above, because it works from the animator's target and track lengths.
  if (at_end) SceneAElementToEnd(anim);
  return anim;
}

void SceneAElementRestart(uint32_t anim, int32_t set, int32_t image) {
  if (anim == 0) return;
  if (SceneAImageEntry(set, image) == 0) {
    SceneAElementLog().error("start screen: sprite set {} lacks image {}; the element stays", set, image);
    return;
  }
  SpriteAnimWork& a = SceneAAnimWork(anim);
  // Read out first, since the set-up call below writes the same animator again and needs them as
  // arguments.
  const int32_t mode = a.mode;
  const int16_t follow_set = a.queued_set;
  const uint16_t follow_image = a.queued_image;
  SpriteDescInitOver(SceneASpriteSets(), a.target + kSpriteTaskWorkOffset, set, image);
  SpriteAnimWorkSet(anim, a.target, mode, follow_set, follow_image);
}

int32_t SceneAElementLength(uint32_t anim) {
  if (anim == 0) return 0;
  const SpriteAnimWork& a = SceneAAnimWork(anim);
  return qvr1::gf::ToInt32Saturating(std::max(a.length_a.Get(), a.length_b.Get()));
}

uint32_t SceneAElementDrawTask(uint32_t anim) { return anim == 0 ? 0 : SceneAAnimWork(anim).target.Get(); }

void SceneAElementSetOffset(uint32_t anim, const Vec4& offset) {
  if (anim == 0) return;
  SceneADrawWork(SceneAAnimWork(anim).target).position = offset;
}

void SceneAKillSlot(int32_t slot) {
  rex::be<uint32_t>& word = gSceneAWork->tasks[slot];
  const uint32_t anim = word;
  if (anim == 0) return;
  // The draw task goes first because its address is read from the animator's work. A slot already
  // at 0 returns above, so killing it twice does no harm.
  if (const uint32_t draw = SceneAElementDrawTask(anim)) TaskKill(draw);
  TaskKill(anim);
  word = 0u;
}

void SceneARetargetSlot(int32_t slot, int32_t set, int32_t image) {
  const uint32_t anim = gSceneAWork->tasks[slot];
  if (anim == 0) return;
  // The restart carries the animator's mode over, so hold mode has to be in place before the call;
  // a mode of -1 would later switch to the follow-up image.
  SceneAAnimWork(anim).mode = 0;
  SceneAElementRestart(anim, set, image);
}

void SceneAElementAnimate(uint32_t task) { SpriteAnimTaskOver(SceneASpriteSets(), task); }

void SceneACursorSlideAnimate(uint32_t task) {
  SceneAElementAnimate(task);
  const int32_t item = rex::Load<int32_t>(task + kSceneASlideTargetWord);
  // The vector helpers take guest addresses, so the target needs a place in guest memory.
  rex::GuestLocal<Vec4> target;
  *target = SceneAReferenceOffset(ss::kMenuSet, ss::kSlideFirstImage + item, ss::kSlideFirstImage);
  SpriteAnimWork& w = SceneAAnimWork(task);
  const uint32_t offset = w.target + kSpriteTaskWorkOffset + offsetof(SpriteElementWork, position);
  // Each frame covers a quarter of what is left: a distance of 40 becomes 30, then 22.5. The steps
  // shrink and never land exactly, hence the threshold below; from 40 it is passed on the 13th
  // frame.
  VecLerp(offset, offset, target.address(), ss::kSlideFactor);
  if (VecDistance(offset, target.address()) < 1.0f) w.step_a = 1.0f;
}

REX_FUNC(SceneAElementAnimate);
REX_FUNC(SceneACursorSlideAnimate);
