/*
 * Keeps each trail as a ring of nodes linked by guest addresses, head being the oldest and tail
 * the newest. The pool task claims entries for active point slots; each entry's own task then
 * writes the tail, draws from head to tail and moves both on, until the slot goes inactive and the
 * task switches its update to the fading one. A nonzero task word marks an entry as taken. Drawing
 * also ages the nodes, so a ribbon should be drawn once per frame.
 */
#include "game/battle/aura/aura_trails.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "game/battle/aura/constants.h"
#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/camera/camera_files.h"
#include "game/battle/camera/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/batch/billboard.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/resources/pool.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(FighterObjectPools, gFighterObjectPools);

namespace {

constexpr uint32_t kTrailDrawFlags = 0xC23;
constexpr uint64_t kTrailRenderState = 72;

// The two work words of a pool task and of a trail task: the fighter, then the pool or the entry.
struct TrailTaskWork {
  rex::be<uint32_t> fighter;
  rex::be<uint32_t> record;
};
TrailTaskWork& TrailWorkOf(uint32_t task) {
  return *reinterpret_cast<TrailTaskWork*>(rex::GuestPtr<TaskRecord>(task)->work);
}

TrailEntry& EntryOf(uint32_t task) { return *rex::GuestPtr<TrailEntry>(TrailWorkOf(task).record); }
const FighterPoint& SlotOf(uint32_t task) {
  // The mask keeps the index below kFighterPointCount, and leaves valid slots unchanged only while
  // that count is a power of two.
  const TrailEntry& e = EntryOf(task);
  return rex::GuestPtr<FighterWork>(TrailWorkOf(task).fighter)->points[e.slot & (kFighterPointCount - 1)];
}

// Whether the battle is paused or focused: nothing advances, ages or is claimed then.
bool Held() {
  const BattleWork* work = BattleWorkGet();
  return work != nullptr && (BattlePaused(*work) || work->focus_flag != 0);
}

uint32_t NextNode(const TrailEntry& e, uint32_t node) {
  return node == e.last ? static_cast<uint32_t>(e.first) : node + static_cast<uint32_t>(sizeof(TrailNode));
}

// Reads the task word before clearing it, so a new pool has to be zeroed first, or a stray value
// would go to TaskKill.
void EntryReset(TrailEntry& e) {
  e.first = rex::GuestAddressOf(&e.nodes[0]);
  e.last = rex::GuestAddressOf(&e.nodes[kTrailNodes - 1]);
  if (e.task != 0u) TaskKill(e.task);
  e.task = 0u;
}

TrailPool* PoolAt(uint32_t pool) { return pool == 0u ? nullptr : rex::GuestPtr<TrailPool>(pool); }

// The working vectors of a ribbon's boxes.
struct RibbonBoxes {
  Vec4 centre;
  Vec4 size;
  Vec4 colour;
};

// Sets only the colour's alpha; the caller supplies red, green and blue. Size and alpha both grow
// with u: at 0.5 the box size is 0.2 and the alpha 0.4.
void RibbonBox(RibbonBoxes& b, float u, const Vec4& at) {
  const float size = u * kTrailSizeScale + kTrailSizeBase;
  b.size = Vec4{size, size, 0.0f, 0.0f};
  b.colour.w = u * kTrailAlphaScale;
  b.centre = at;
  PrimBoxEx(rex::GuestAddressOf(&b.centre), rex::GuestAddressOf(&b.size), rex::GuestAddressOf(&b.colour));
}

// One node's segment toward the next: three boxes along it and one at the node, the node aging by one.
void DrawSegment(const TrailEntry& e, TrailNode& node, RibbonBoxes& b, bool held) {
  const float life = node.life;
  const TrailNode& next = *rex::GuestPtr<TrailNode>(NextNode(e, rex::GuestAddressOf(&node)));
  // Life 12 gives g 0 and grey 0.5; life 6 gives g 0.5 and grey 0.75, so the ribbon lightens
  // toward its old end.
  const float g = 1.0f - life * kTrailLifeScale;
  const float grey = kTrailBlue + (1.0f - kTrailBlue) * g;
  b.colour = Vec4{grey, grey, grey, b.colour.w};
  for (int32_t i = 1; i <= 3; ++i) {
    const float f = static_cast<float>(i) * kTrailSegmentStep;
    // Continues the taper between nodes: at life 6 the three boxes get 5.25, 5.5 and 5.75
    // twelfths, between this node's own 5 and the 6 of the next node, which was written one frame
    // later.
    const float u = (f + life - 1.0f) * kTrailLifeScale;
    const Vec4& p = node.point;
    const Vec4& q = next.point;
    RibbonBox(b, u, Vec4{p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f, p.z + (q.z - p.z) * f, p.w});
  }
  // The boxes use the life read on entry, so a held frame repeats the same sizes and skips just
  // the aging.
  if (!held) node.life = life - 1.0f;
  RibbonBox(b, (life - 1.0f) * kTrailLifeScale, node.point);
}

// The ribbon from head to tail, with a box at the tail while the slot is followed.
void DrawRibbon(TrailEntry& e, bool tail_box) {
  const uint32_t package = gCameraFiles->file_data;
  if (package == 0u) return;  // a refused camera file leaves nothing to draw with
  const bool held = Held();
  *gDrawAuxFlag = 0u;  // no screen-fixed sprites
  TaskSetCurrentData(package, kCameraDataParameter);
  DrawSwapStateFlag(0, 1);
  rex::GuestLocal<Vec4> rect;
  *rect = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  PrimBeginKind5(1, kTrailDrawFlags, 0, rect.address(), 0, kTrailRenderState, 0);
  rex::GuestLocal<RibbonBoxes> boxes;
  RibbonBoxes& b = *boxes;
  b.colour = Vec4{1.0f, 1.0f, kTrailBlue, 1.0f};
  if (tail_box) {
    b.size = Vec4{kTrailTailSize, kTrailTailSize, 0.0f, 0.0f};
    b.centre = rex::GuestPtr<TrailNode>(e.tail)->point;
    PrimBoxEx(rex::GuestAddressOf(&b.centre), rex::GuestAddressOf(&b.size), rex::GuestAddressOf(&b.colour));
  }
  // The tail has no newer node to run to, so it ends the loop; a full ring gives 11 segments, and
  // head equal to tail gives none.
  for (uint32_t node = e.head; node != e.tail; node = NextNode(e, node)) {
    DrawSegment(e, *rex::GuestPtr<TrailNode>(node), b, held);
  }
  PrimFlush();
  DrawSwapStateFlag(0, 0);
}

}  // namespace

void FighterObjectPoolsCreate(uint32_t fighter0, uint32_t fighter1) {
  const uint32_t fighters[2] = {fighter0, fighter1};
  for (int32_t i = 0; i < 2; ++i) {
    if (fighters[i] == 0u) continue;
    const uint32_t pool = PoolAlloc(sizeof(TrailPool), 0, 0, 0);
    if (pool == 0u) {
      BattleLog().error("trails: no pool block for fighter {}; it leaves no trails", i + 1);
      continue;
    }
    TrailPool& p = *rex::GuestPtr<TrailPool>(pool);
    std::memset(static_cast<void*>(&p), 0, sizeof(TrailPool));
    for (TrailEntry& e : p.entries) EntryReset(e);
    // Recorded before the task is made, so the block can still be freed if that creation fails.
    gFighterObjectPools->pools[i] = pool;
    const std::string name = kTrailPoolNamePrefix + std::to_string(i + 1);
    const uint32_t task = BattleTaskCreate(rex::GuestAddressOfFunction<&FighterObjectPoolTask>(), kTrailPoolTask, name);
    p.task = task;
    if (task != 0u) TrailWorkOf(task) = TrailTaskWork{fighters[i], pool};
  }
}

void FighterObjectPoolsReset() {
  for (const auto& pool : gFighterObjectPools->pools) {
    if (TrailPool* p = PoolAt(pool)) {
      for (TrailEntry& e : p->entries) EntryReset(e);
    }
  }
}

void FighterObjectPoolsFree() {
  for (auto& pool : gFighterObjectPools->pools) {
    TrailPool* p = PoolAt(pool);
    if (p == nullptr) continue;
    // Trail tasks hold addresses inside the pool block, so they have to end before it is freed.
    for (TrailEntry& e : p->entries) EntryReset(e);
    if (p->task != 0u) TaskKill(p->task);
    PoolFree(pool);
    pool = 0u;
  }
}

void FighterObjectPoolClaim(uint32_t fighter, uint32_t pool, uint32_t slot) {
  TrailPool& p = *rex::GuestPtr<TrailPool>(pool);
  TrailEntry* free = nullptr;
  for (TrailEntry& e : p.entries) {
    // The scan goes on past a free entry, since a later one may already follow the slot. A fading
    // entry does not count, so a slot that becomes active again gets a second trail while the old
    // one shrinks.
    if (e.task != 0u && e.slot == slot && e.state == kTrailFollowing) return;
    if (e.task == 0u && free == nullptr) free = &e;
  }
  if (free == nullptr) return;  // every entry busy: the slot gets no trail
  TrailEntry& e = *free;
  e.slot = static_cast<uint16_t>(slot);
  e.state = kTrailFollowing;
  e.head = e.first;
  e.tail = e.first;
  const uint32_t task = BattleTaskCreate(rex::GuestAddressOfFunction<&TrailTask>(), kTrailTask, kTrailName);
  e.task = task;
  if (task != 0u) TrailWorkOf(task) = TrailTaskWork{fighter, rex::GuestAddressOf(&e)};
}

void FighterObjectPoolTask(uint32_t task) {
  if (Held()) return;
  const TrailTaskWork& w = TrailWorkOf(task);
  const FighterWork& f = *rex::GuestPtr<FighterWork>(w.fighter);
  for (uint32_t slot = 0; slot < static_cast<uint32_t>(kFighterPointCount); ++slot) {
    if (f.points[slot].active != 0) FighterObjectPoolClaim(w.fighter, w.record, slot);
  }
}

void TrailTask(uint32_t task) {
  TrailEntry& e = EntryOf(task);
  const FighterPoint& slot = SlotOf(task);
  TrailNode& tail = *rex::GuestPtr<TrailNode>(e.tail);
  // Written before drawing, so the ribbon reaches the slot's current point. While held the tail
  // stays on the same node, which is simply overwritten.
  tail.point = Vec4{slot.point.x, slot.point.y, slot.point.z, 1.0f};
  tail.life = kTrailStartLife;
  DrawRibbon(e, true);
  if (slot.active == 0) {
    rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<&TrailFadeTask>();
    e.state = kTrailFading;
    return;
  }
  if (Held()) return;
  // Head waits on the first node until the tail has reached the last. From then on both move
  // together, head one node past tail in ring order: tail 11 and head 0 become 0 and 1, then 1 and
  // 2. Head returns to the first node only when tail is on the last, so the test below finds it
  // there only while the ring is still filling.
  if (e.tail == e.last) {
    e.tail = e.first;
    e.head = NextNode(e, e.head);
  } else {
    e.tail = e.tail + static_cast<uint32_t>(sizeof(TrailNode));
    if (e.head != e.first) e.head = NextNode(e, e.head);
  }
}

void TrailFadeTask(uint32_t task) {
  TrailEntry& e = EntryOf(task);
  if (e.head == e.tail) {
    // Clearing the word lets the entry be claimed again. A full ring gets here after 11 unheld
    // steps of the head.
    e.task = 0u;
    TaskKill(task);
    return;
  }
  DrawRibbon(e, false);
  if (!Held()) e.head = NextNode(e, e.head);
}

REX_FUNC(FighterObjectPoolsCreate);
REX_FUNC(FighterObjectPoolsReset);
REX_FUNC(FighterObjectPoolsFree);
REX_FUNC(FighterObjectPoolClaim);
REX_FUNC(FighterObjectPoolTask);
REX_FUNC(TrailTask);
REX_FUNC(TrailFadeTask);
