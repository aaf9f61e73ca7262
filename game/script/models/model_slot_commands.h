// Script commands (work, thread) that change a loaded event model slot of the
// calling context: the field setters the model views draw by, a per-node word
// set by node name, the offset matrix, and the procedural mesh with its level;
// and the motion step of the calling thread's motion hooks. m is a model slot
// (0..31); a number outside the table is refused (logged). Each returns 1 (the
// script continues in the same frame) unless it says otherwise.
#pragma once

#include <cstdint>

// Word 0 value, word 1 m: the slot's stub-hook byte = the low 8 bits of the value.
uint32_t EventCmdModelSetStubFlag(uint32_t work, uint32_t thread);
// Word 0 value, word 1 m: the slot's whole-frame byte = the low 8 bits of the value.
uint32_t EventCmdModelSetWholeFrame(uint32_t work, uint32_t thread);
// Word 0 float, word 1 m: the slot's spare value.
uint32_t EventCmdModelSetSpareFloat(uint32_t work, uint32_t thread);
// Word 0 float, word 1 m: the light query radius of the slot's model views.
uint32_t EventCmdModelSetLightRadius(uint32_t work, uint32_t thread);
// Word 0 data parameter, word 1 draw word, word 2 m.
uint32_t EventCmdModelSetDrawParams(uint32_t work, uint32_t thread);
// Word 0 value, word 1 offset of a node name in the script's data, word 2 m:
// the first word of the node's track-state entry = the value. An empty slot
// restarts the context (result 5); a name outside the script's data or naming
// no node of the model is refused (logged) and the table stays as it was.
uint32_t EventCmdModelSetNodeWord(uint32_t work, uint32_t thread);
// Word 0 z, word 1 y, word 2 x (floats), word 3 enable, word 4 m or negative
// for all 32 slots of the context: the slot is drawn under a translation by
// (x, y, z) while enable is non-zero. A zero enable keeps the old matrix.
uint32_t EventCmdModelSetOffset(uint32_t work, uint32_t thread);
// Word 0 float, word 1 m: the mesh level, clamped to [0.0, 1.0] (NaN stored as it is).
uint32_t EventCmdModelSetMeshLevel(uint32_t work, uint32_t thread);
// Word 0 count, word 1 size b, word 2 size a (floats), word 3 mesh kind,
// word 4 m: frees the slot's mesh and builds a new one of kind 0-3 in a pool
// block (16 bytes and 80 per face); another kind leaves none. A count whose
// block could not hold the faces the builder writes is refused (logged), as is
// a block the pool cannot give; the slot then has no mesh.
uint32_t EventCmdModelBuildMesh(uint32_t work, uint32_t thread);
// Word 0 float: the motion step of the calling thread's motion hooks (work +56).
uint32_t EventCmdSetMotionStep(uint32_t work, uint32_t thread);
