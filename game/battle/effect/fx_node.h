// The battle's effect nodes: 256-byte records from the node pool, linked in
// one list between two sentinels in creation order, each with its own update
// function and exit callback, an owner id and a kind mask; run and aged once a
// frame by the effect manager, killed by owner and kind, reclaimed by the run.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kFxNodeDead = 0xFFFFFFFF;  // update word of a killed node
inline constexpr uint32_t kFxNodeWorkSize = 224;
// Kind masks: sequence nodes, and every kind at once.
inline constexpr uint16_t kFxKindSequence = 0x0001;
inline constexpr uint16_t kFxKindAll = 0xFFFF;
inline constexpr uint16_t kFxKindAllButSequences = 0xFFFE;

struct FxNode {
  rex::be<uint32_t> next;         // +0 toward the tail sentinel
  rex::be<uint32_t> prev;         // +4 toward the head sentinel
  rex::be<uint32_t> update;       // +8 update(node) each frame; 0 not yet, kFxNodeDead killed
  rex::be<uint32_t> exit;         // +12 exit(node) when killed; 0 or kFxNodeDead none
  rex::be<float> age;             // +16 battle time lived
  rex::be<float> age_before;      // +20 the age before the last advance
  rex::be<float> lifetime;        // +24 above 0: the node ends once its age exceeds it
  rex::be<int16_t> id;            // +28 owning player (0 or 1), -1 unowned; byte +29 is its low byte
  rex::be<uint16_t> kind;         // +30 [flags]
  uint8_t work[kFxNodeWorkSize];  // +32 [FxNodePayload] the creator's
};
REX_CHECK_OFFSET(FxNode, update, 8);
REX_CHECK_OFFSET(FxNode, lifetime, 24);
REX_CHECK_OFFSET(FxNode, id, 28);
REX_CHECK_OFFSET(FxNode, kind, 30);
REX_CHECK_OFFSET(FxNode, work, 32);
REX_CHECK_SIZE(FxNode, 256);

// The node list: the tail sentinel, then the head sentinel, then the count.
struct FxNodeList {
  FxNode tail;              // +0 its prev is the last node
  FxNode head;              // +256 its next is the first node
  rex::be<uint32_t> count;  // +512 linked nodes, sentinels not counted
};
REX_CHECK_OFFSET(FxNodeList, head, 256);
REX_CHECK_OFFSET(FxNodeList, count, 512);

REX_DECLARE_GLOBAL(FxNodeList, gFxNodeList);

inline FxNode& FxNodeAt(uint32_t node) { return *rex::GuestPtr<FxNode>(node); }

// A cleared node linked at the tail with `id` and `kind`; 0 when the pool is empty.
uint32_t FxNodeAlloc(int32_t id, uint32_t kind);
// The node's work area.
uint32_t FxNodePayload(uint32_t node);
// 1 while the battle's focus is on and the node's id byte is the focused player.
int32_t FxNodeIsFocused(uint32_t node);
// Kills every linked node of `id` (-1: any) whose kind shares a bit with `mask`.
void FxNodeKill(int32_t id, uint32_t mask);
// Kills one node: its update word becomes dead, then its exit callback runs.
void FxNodeKillOne(uint32_t node);
// The frame's run: updates and ages the live nodes, then reclaims the dead ones.
void FxNodeRunAll();
// Empties the node list (the linked blocks are not handed back to the pool).
void FxNodeListClear();
