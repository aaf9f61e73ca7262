// The stage's surfaces: the area entries of data files B and C decide which
// collision triangles count as which surface and which contact effects they
// trigger; the cell tree of the current variant leads a ground position to the
// cells whose triangles the three height queries test.
#pragma once

#include <cstdint>

// 1 when an item of area entry `area` refers to a flag record with a bit of `mask`.
int32_t EffectAreaFlagTest(int32_t area, uint32_t mask);
// Trigger mode (out 0): calls the trigger entries of the area's active trigger
// records with `value`; 0 when a record's trigger number is 0, else 1. Query
// mode: stores the effect index of the area's last active effect-index record at out; 0.
int32_t EffectAreaTrigger(int32_t area, uint32_t value, uint32_t out);
// The cell of the tree from `root` under (x, z); 0 for no tree.
uint32_t StageCellFind(float x, float z, uint32_t root);
// The ground height of the surfaces of mask 1 at (x, z), 0.0 for none; with a
// contact request each containing triangle triggers the effects of its area.
float EffectStageFighterUpdate(float x, float z, uint32_t request);
// The lower of the heights of the surfaces of masks 2 and 8 at (x, z), 0.0 for none.
float EffectStageFighterUpdateB(float x, float z);
// The height of the surfaces of mask 4 at (x, z), 0.0 for none.
float EffectStageFighterUpdateC(float x, float z);
