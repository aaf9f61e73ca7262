// The helpers the stage's effects share: the camera-facing matrix builder, the
// random direction generator (which draws from the C runtime's rand in a fixed
// order), the screen projection, the effect sound calls and the per-node slot
// accessors of a node state table.
#pragma once

#include <cstdint>
#include <optional>

// The camera's matrix at `out`: the view matrix `view` (0: the frame's) with
// the second and third component of every row negated, inverted.
void EffectCameraMatrix(uint32_t out, uint32_t view);
// Builds the matrix at `out` (0: the current matrix) that faces the camera of
// `view` (0: the frame's view matrix) on the axes of `axes` (bits 1, 2, 4) at `position`.
void EffectMatrixSetup(uint32_t out, uint32_t view, uint32_t position, uint32_t axes);
// `count` vectors: the base (0: +z) turned by angles drawn for the x, y, z bounds.
void EffectRandomVector(uint32_t out, int32_t count, uint32_t bounds, uint32_t base);
// The screen position of `in` through `view` (0: the frame's view matrix) and the projection.
void ScreenProjectPoint(uint32_t out, uint32_t in, uint32_t view);
void EffectSoundPlay(int32_t id);
// The id base of a fighter's reference point (0, 12 to 15) for its effect ids; -1 for any other point.
int32_t EffectIdBase(int32_t point);
// Makes the installed stage's texture set current for what is queued next,
// when its data file A has one; otherwise the current data stays.
void EffectSelectStageTexture();
// The player (0 or 1) of the fighter at `fighter`, whose effect-id list the
// effects read; none, logged under `caller`, for a player index outside them.
std::optional<uint32_t> EffectFighterPlayer(uint32_t fighter, const char* caller);
// The sounds of a record's kind for its fighter's effect ids and its own code;
// a fighter of no player 0 or 1 has no effect ids, and only its own code sounds.
void EffectFighterSlotSounds(uint32_t record);
// The model data of a node state table's model file.
uint32_t EffectNodeTableModel(uint32_t table);
void EffectNodeSlotSet(uint32_t table, uint32_t name, uint32_t value);
// Word 0 of the named node's entry; -1 when the model has no such node.
int32_t EffectNodeSlotGet(uint32_t table, uint32_t name);

// The camera's position: the translation of the inverted view matrix.
void EffectCameraPosition(uint32_t out);
// The world point at `distance` on the camera's view axis of the frame's view matrix.
void EffectViewAxisPoint(uint32_t out, float distance);
// Pushes a matrix that faces the camera on all three axes at `point`; the caller pops it.
void EffectFacingMatrixPush(uint32_t point);

// Keeps both draw-mode words and gives each the blend field (bits 17-18)
// value 1 for what is drawn next; the destructor writes the kept words back.
class EffectDrawModeScope {
 public:
  EffectDrawModeScope();
  ~EffectDrawModeScope();
  EffectDrawModeScope(const EffectDrawModeScope&) = delete;
  EffectDrawModeScope& operator=(const EffectDrawModeScope&) = delete;

 private:
  uint32_t words_[2];
};

// Keeps the draw-flag override words and applies DrawModifyFlags(mask, 0, 0,
// bits, 0) to what is drawn next; the destructor writes the kept words back.
class EffectDrawFlagsScope {
 public:
  EffectDrawFlagsScope(uint32_t mask, uint32_t bits);
  ~EffectDrawFlagsScope();
  EffectDrawFlagsScope(const EffectDrawFlagsScope&) = delete;
  EffectDrawFlagsScope& operator=(const EffectDrawFlagsScope&) = delete;

 private:
  uint32_t values_;
  uint32_t mask_;
};
