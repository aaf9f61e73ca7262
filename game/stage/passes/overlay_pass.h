// The overlay pass families A, B and C: some stages draw chosen batches of
// their scenery a second time, with a generated noise texture bound and the
// part drawer's override programme on. A family's spawn hook spawns the stage
// lists, its extra task (A: the ambient sound while the variant is not 0; B:
// the billboard cycle) and looks through the models of the scenery records
// that draw in a pass for batches named in the family's name set, keeping up to
// eight; the pass draw, registered with the stage's kind-0 effect, draws the
// effect list again with a batch filter that lets only those batches through.
// The families differ only in their names, block, pass constants and extra task.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kOverlayRecordsMax = 8;

// One family's block (40 bytes, at a fixed address each).
struct OverlayPassBlock {
  rex::be<uint32_t> records[kOverlayRecordsMax];  // +0 batches drawn in the pass, as the mesh drawer names them
  rex::be<uint32_t> texture;                      // +32 the family's NoiseTexture object, 0 = none yet
  rex::be<int32_t> count;                         // +36 records kept, 0..8
};
REX_CHECK_OFFSET(OverlayPassBlock, texture, 32);
REX_CHECK_OFFSET(OverlayPassBlock, count, 36);
REX_CHECK_SIZE(OverlayPassBlock, 40);

REX_DECLARE_GLOBAL(OverlayPassBlock, gOverlayPassA);
REX_DECLARE_GLOBAL(OverlayPassBlock, gOverlayPassB);
REX_DECLARE_GLOBAL(OverlayPassBlock, gOverlayPassC);

// The ambient sound task's work area: a timer and the time at which the next sound plays.
struct OverlayAmbientSoundWork {
  rex::be<float> timer;
  rex::be<float> threshold;
};

// Spawn and release hooks of the per-stage hook tables.
void StageSpawnHookOverlayA();
void StageSpawnHookOverlayB();
void StageSpawnHookOverlayC();
void StageReleaseHookOverlayA();
void StageReleaseHookOverlayB();
void StageReleaseHookOverlayC();
// Scan a switch tree from `node` (with its siblings and everything below them)
// for the family's batch names; `cursor` points to the word holding the
// address of the current selection entry, which moves on by one entry a node.
// The alternative count of the selection's file is the one in force
// (SelectionFileFor sets it), as for the switch drawing.
void OverlayPartScanA(uint32_t node, uint32_t cursor);
void OverlayPartScanB(uint32_t node, uint32_t cursor);
void OverlayPartScanC(uint32_t node, uint32_t cursor);
// The batch filter of a family's pass: 0 (draw) for a kept batch, else 1.
int32_t OverlayPartFilterA(uint32_t info);
int32_t OverlayPartFilterB(uint32_t info);
int32_t OverlayPartFilterC(uint32_t info);
// A family's pass, called by the stage's kind-0 effect while it draws.
void OverlayPassDrawA();
void OverlayPassDrawB();
void OverlayPassDrawC();
// Family A's ambient sound: sound 43 each time its timer reaches a random threshold.
void StageAmbientSoundUpdate(uint32_t task);
