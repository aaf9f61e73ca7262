/*
 * Keeps the effect nodes in a doubly linked list and runs them. Killing a node only marks it and
 * calls its exit; the second pass of FxNodeRunAll unlinks it and frees its block. That delay lets
 * an update or exit callback kill or create nodes while the list is being walked. The functions
 * that walk or extend the list first link the sentinels if no clear has done so.
 */
#include "game/battle/effect/fx_node.h"

#include <cstring>

#include "game/battle/effect/fx_context.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/node_pool.h"
#include "game/core/math/guest_float.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

REX_GLOBAL_AT(FxNodeList, gFxNodeList, 0x823D8C88);

namespace {

uint32_t FxListTail() { return rex::GuestAddressOf(&gFxNodeList->tail); }
uint32_t FxListHead() { return rex::GuestAddressOf(&gFxNodeList->head); }

// A list that no reset has linked yet (a teardown after a failed start) is empty.
void FxListEnsureLinked() {
  if (gFxNodeList->head.next == 0u) FxNodeListClear();
}

}  // namespace

uint32_t FxNodeAlloc(int32_t id, uint32_t kind) {
  const uint32_t block = NodePoolAlloc();
  if (block == 0) return 0;
  FxListEnsureLinked();
  FxNode& node = FxNodeAt(block);
  // Clearing also wipes a dead mark left by the block's last use. The update word stays 0, which
  // the run skips, until the creator sets it.
  std::memset(static_cast<void*>(&node), 0, sizeof(FxNode));
  FxNode& tail = gFxNodeList->tail;
  const uint32_t last = tail.prev;
  FxNodeAt(last).next = block;
  node.prev = last;
  tail.prev = block;
  node.next = FxListTail();
  node.id = static_cast<int16_t>(id);
  node.kind = static_cast<uint16_t>(kind);
  gFxNodeList->count = gFxNodeList->count + 1;
  return block;
}

uint32_t FxNodePayload(uint32_t node) { return node + static_cast<uint32_t>(offsetof(FxNode, work)); }

int32_t FxNodeIsFocused(uint32_t node) {
  const BattleWork& work = *gBattleWorkBlock;
  // An unowned node's id of -1 becomes the byte 255, so it does not match player 0 or 1.
  const uint8_t id_byte = static_cast<uint8_t>(static_cast<uint16_t>(int16_t{FxNodeAt(node).id}));
  return work.focus_flag != 0 && id_byte == work.focus_player ? 1 : 0;
}

void FxNodeKillOne(uint32_t node) {
  FxNode& n = FxNodeAt(node);
  // The node stays linked with its next intact, so a walk standing on it can go on.
  n.update = kFxNodeDead;
  const uint32_t exit = n.exit;
  if (exit != 0 && exit != kFxNodeDead) rex::GuestCall(exit, node);
}

void FxNodeKill(int32_t id, uint32_t mask) {
  FxListEnsureLinked();
  const int16_t wanted = static_cast<int16_t>(id);
  const uint32_t tail = FxListTail();
  for (uint32_t node = gFxNodeList->head.next; node != tail; node = FxNodeAt(node).next) {
    const FxNode& n = FxNodeAt(node);
    if ((wanted == -1 || n.id == wanted) && static_cast<uint16_t>(n.kind & mask) != 0) FxNodeKillOne(node);
  }
}

void FxNodeRunAll() {
  FxListEnsureLinked();
  const FxSpawnContext& context = *gFxSpawnContext;
  const uint32_t tail = FxListTail();
  // The next link is read after the update has run, so a node appended by an update is run in the
  // same pass.
  for (uint32_t node = gFxNodeList->head.next; node != tail; node = FxNodeAt(node).next) {
    const uint32_t update = FxNodeAt(node).update;
    if (update == 0 || update == kFxNodeDead) continue;
    rex::GuestCall(update, node);
    // Frozen and focused nodes are still updated but do not age, so their lifetime stands still.
    if (context.freeze != 0 || FxNodeIsFocused(node) != 0) continue;
    FxNode& n = FxNodeAt(node);
    n.age_before = float{n.age};
    n.age = n.age + context.time_step;
    if (n.lifetime > 0.0f && n.age > n.lifetime) FxNodeKillOne(node);
  }
  for (uint32_t node = gFxNodeList->head.next; node != tail;) {
    FxNode& n = FxNodeAt(node);
    // Saved before the block goes back to the pool, after which the node must not be read.
    const uint32_t next = n.next;
    if (n.update == kFxNodeDead) {
      FxNodeAt(n.prev).next = next;
      FxNodeAt(next).prev = uint32_t{n.prev};
      NodePoolFree(node);
      gFxNodeList->count = gFxNodeList->count - 1;
    }
    node = next;
  }
}

void FxNodeListClear() {
  gFxNodeList->count = 0;
  std::memset(static_cast<void*>(&gFxNodeList->tail), 0, sizeof(FxNode));
  std::memset(static_cast<void*>(&gFxNodeList->head), 0, sizeof(FxNode));
  // An empty list is the two sentinels pointing at each other, which spares the append and unlink
  // code any null checks.
  gFxNodeList->head.next = FxListTail();
  gFxNodeList->tail.prev = FxListHead();
}

REX_FUNC(FxNodeAlloc);
REX_FUNC(FxNodePayload);
REX_FUNC(FxNodeIsFocused);
REX_FUNC(FxNodeKill);
REX_FUNC(FxNodeKillOne);
REX_FUNC(FxNodeRunAll);
