// The stage scenery: a base record and one effect record per scenery object of
// the current stage variant (lists A, B and C of static models, list B's
// scrolling surfaces, the animated list), spawned by the default spawners or
// the stage's spawn hook, with the stage layer. The records live until the
// effect task list is emptied.
#pragma once

#include <cstdint>

#include "game/stage/records/stage_records.h"

// A list of the current variant: its first slot and its count, both inside the slot array.
struct StageList {
  uint32_t first = 0;
  uint32_t count = 0;
};

enum class StageListKind { kA, kB, kC, kAnimated };

// The slots of a list: A from slot 0, B after A, C after B, the animated list
// at the end; a list the variant's slot array cannot hold is cut to it (logged).
StageList StageListOf(const StageVariant& variant, StageListKind kind);

void StageObjectsSpawnAll();
void StageObjectsSpawnA();
void StageObjectsSpawnB();
void StageObjectsSpawnC();
void StageObjectsSpawnAnimated();
// The stage layer of the installed stage's current variant, when the variant has one.
void StageLayerSpawnCurrent();

// The scenery records' callbacks (record in the first argument).
void StageObjectDraw(uint32_t record);
void StageObjectUpdate(uint32_t record);
void StageScrollObjectDraw(uint32_t record);
void StageScrollObjectUpdate(uint32_t record);
void StageAnimatedObjectDraw(uint32_t record);
void StageAnimatedObjectUpdate(uint32_t record);
// Makes the variant's scenery texture set current, when it has one.
void StageSelectScenery(const StageVariant& variant);
// Advances a slot's motion binding by the effect time step, looping at the entry's end.
void StageObjectBindingAdvance(uint32_t slot);
// Copies the 32-byte block at `block` to the stage vector pair of the system work block, when there is one.
void StageVectorPairSet(uint32_t block);
// Model slot `index` of the current variant; 0 (logged, naming `who`) when the variant has fewer.
uint32_t StageVariantSlot(uint32_t index, const char* who);
// The frame count of a binding block's motion entry; 0 without a binding.
float StageBindingLength(const StageModelAnim& anim);
// Poses a slot's model instance and advances its motion time.
void StageObjectAnimate(uint32_t slot);
