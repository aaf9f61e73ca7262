// The battle-scene module's object set: a small animated 2D decoration of
// four shape objects from a shape file, evaluated at a frame counter and
// drawn at a screen position. Its mode selects the four shapes; a negative
// mode hides it.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kObjectSetTextureFile = 0;
inline constexpr int32_t kObjectSetShapeFile = 1;

struct SceneObjectSet {
  Vec4 position;                 // +0 screen position added to every shape object
  rex::be<int32_t> mode;         // +16 0 or 1; negative: nothing drawn
  rex::be<int32_t> frame;        // +20 back to 0 whenever the mode changes
  rex::be<uint32_t> handles[2];  // +24 LoadRequest until bind, then LoadedData: texture, shape file
  rex::be<uint32_t> data[2];     // +32 texture data, relocated shape data
  uint8_t unused_40[8];
};
REX_CHECK_OFFSET(SceneObjectSet, mode, 16);
REX_CHECK_OFFSET(SceneObjectSet, frame, 20);
REX_CHECK_OFFSET(SceneObjectSet, handles, 24);
REX_CHECK_OFFSET(SceneObjectSet, data, 32);
REX_CHECK_SIZE(SceneObjectSet, 48);

REX_DECLARE_GLOBAL(SceneObjectSet, gSceneObjectSet);

void SceneObjectSetReset();
void SceneObjectSetLoad();
// Takes over both files; a shape file that its relocation refuses is released.
void SceneObjectSetBind();
// Hidden (mode -1) at frame 0; the draw task created.
void SceneObjectSetStart();
void SceneObjectSetKillTasks();
void SceneObjectSetRelease();
// Draws the mode's four shapes at the frame; the frame advances unless paused.
void SceneObjectSetDrawTask(uint32_t task);
// Variant 0's placement over the player's model (every frame).
void SceneObjectSetPlace();
