// The announcement's sparks: an emitter that scatters short-lived spark tasks
// (at most 64 alive), each flying in a straight line and drawn as a textured
// square with a fading, shrinking trail, until it drops to height 0 or the
// announcement's main task is gone. The sparks are points of the transition
// models' world, drawn without the 2D layout's screen offset.
#include "game/core/math/math_types.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/tournament/announce.h"
#include "game/frontend/tournament/bracket_task.h"
#include "game/frontend/tournament/constants.h"
#include "game/render/batch/billboard.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/screen_offset_scope.h"
#include "game/render/state/draw_state.h"
#include "game/scene/flow/services/random_bits.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace tn = tournament;

constexpr uint32_t kSparkDrawFlags = 0xC23;
constexpr uint64_t kSparkState = 0x48;
constexpr uint32_t kSparkDataParam = 0x3000;

// The task's own storage from byte 48 on; the offsets count from the start of the task. The
// emitter fills it right after creating the task. Size, alpha and velocity then stay as drawn,
// while AnnounceSparkState advances age and position.
struct SparkWork {
  rex::be<int32_t> age;      // +48 the trail's length, 1 up to max_age
  rex::be<int32_t> max_age;  // +52 7 to 22
  rex::be<float> size;       // +56
  rex::be<float> alpha;      // +60
  Vec4 position;             // +64
  Vec4 velocity;             // +80
};

SparkWork& SparkOf(uint32_t task) { return *rex::GuestPtr<SparkWork>(task + 48); }

// A random whole number as a float, from 0 to the mask with both ends included, for masks that are
// a run of low bits: Masked(0x3F) gives 0 to 63.
float Masked(uint32_t mask) { return static_cast<float>(RandomBits(32) & mask); }

// Draws the head square, then 2 * age copies stepped back against the velocity. The age is raised
// before the first draw, so a new spark starts with 4 copies, and one with the highest max_age,
// 22, ends with 44.
void SparkDraw(const SparkWork& s) {
  const ScreenOffsetScope world_points(0.0f, 0.0f);
  rex::GuestLocal<Vec4> point, square, colour, rect;
  *point = s.position;
  *square = Vec4{s.size, s.size, 0.0f, 0.0f};
  *colour = Vec4{1.0f, 1.0f, 1.0f, tn::kSparkS9 * s.alpha};
  *rect = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  *gDrawAuxFlag = 0u;
  TaskSetCurrentData(gAnnounceWork->data, kSparkDataParam);
  DrawSwapStateFlag(0, 1);
  PrimBeginKind5(1, kSparkDrawFlags, 0, rect.address(), 0, kSparkState, 0);
  PrimBoxEx(point.address(), square.address(), colour.address());
  // The locals are changed in place, so the factors compound: the third copy is size * kSparkS10
  // cubed wide and lies three steps behind the head.
  for (int32_t k = 0; k < 2 * s.age; ++k) {
    point->x = point->x - s.velocity.x * tn::kSparkS9;
    point->y = point->y - s.velocity.y * tn::kSparkS9;
    point->z = point->z - s.velocity.z * tn::kSparkS9;
    square->x = square->x * tn::kSparkS10;
    square->y = square->y * tn::kSparkS10;
    colour->w = colour->w * tn::kSparkS11;
    PrimBoxEx(point.address(), square.address(), colour.address());
  }
  // The queued squares go out before the swap flag is set back to 0, so they are drawn under the
  // flag they were queued with.
  PrimFlush();
  DrawSwapStateFlag(0, 0);
}

}  // namespace

void AnnounceSparkEmitterState(uint32_t /*task*/) {
  AnnounceWork& w = *gAnnounceWork;
  if ((RandomBits(32) & 1) == 0) return;
  if (w.live_sparks >= tn::kSparkCap) return;
  // One try in eight makes a sound. This is decided before the task is created, so the sound can
  // play even when the creation fails and no spark follows.
  if ((RandomBits(32) & 7) == 0) BracketSound(tn::kSoundSpark);
  const uint32_t spark = TaskCreateNamed(rex::GuestAddressOfFunction<&AnnounceSparkState>(), 0, tn::kSparkPriority,
                                         tn::kGroupBits, tn::kStateClass, "spark");
  if (spark == 0) return;
  // Raised only for a task that exists. AnnounceSparkState lowers it once when it kills that task,
  // and the cap test above relies on this pairing.
  w.live_sparks = w.live_sparks + 1;
  SparkWork& s = SparkOf(spark);
  s.age = 1;
  s.max_age = static_cast<int32_t>(RandomBits(32) & 15) + 7;
  s.size = (Masked(0x7F) + tn::kSparkS1) * tn::kSparkS2;
  s.position = Vec4{0.0f, 0.0f, tn::kSparkS3, 1.0f};
  s.alpha = 1.0f - Masked(15) * tn::kSparkS4;
  // The draw of 0 to 63 is shifted down before it is scaled, so x runs from -kSparkS5 to 63 -
  // kSparkS5 steps of kSparkS2.
  s.velocity.x = (Masked(0x3F) - tn::kSparkS5) * tn::kSparkS2;
  s.velocity.y = (Masked(0x3F) - tn::kSparkS5) * tn::kSparkS6;
  s.velocity.z = (Masked(0x1F) + tn::kSparkS7) * tn::kSparkS8;
  s.velocity.w = 1.0f;
}

void AnnounceSparkState(uint32_t task) {
  SparkWork& s = SparkOf(task);
  if (s.age < s.max_age) s.age = s.age + 1;
  s.position.x = s.position.x + s.velocity.x;
  s.position.y = s.position.y + s.velocity.y;
  s.position.z = s.position.z + s.velocity.z;
  s.position.w = 1.0f;
  AnnounceWork& w = *gAnnounceWork;
  // Tested after the move and before the draw: a spark that has reached height 0 is not drawn
  // again, and none uses the record's data once main_task is 0.
  if (s.position.z <= 0.0f || w.main_task == 0) {
    // The count is lowered before the kill, and the return keeps s, which lies in the killed
    // task's storage, from being used afterwards.
    w.live_sparks = w.live_sparks - 1;
    TaskKill(task);
    return;
  }
  SparkDraw(s);
}

REX_FUNC(AnnounceSparkEmitterState);
REX_FUNC(AnnounceSparkState);
