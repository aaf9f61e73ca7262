// The scene flow's four hooks of the draw hook table: save and restore of the
// scene state blocks, and their copy out of and into an object. No scene state
// block is kept: the hooks do nothing.
#pragma once

#include <cstdint>

inline constexpr uint32_t kSceneHookFirstSlot = 4;

void SceneHookSave();
void SceneHookRestore();
void SceneHookCopyOut(uint32_t object);
void SceneHookCopyIn(uint32_t object);
