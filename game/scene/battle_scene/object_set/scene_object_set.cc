/*
 * Requests the object set's texture and shape files, takes over their data, starts the draw task
 * and gives the files back. The steps share gSceneObjectSet, where the handle and the data word at
 * one index belong to the same file. Load must come before Bind, which turns its handles into
 * data, and Start then leaves the set hidden until a mode is chosen. Release goes by the handles,
 * and ending the task is a separate call.
 */
#include "game/scene/battle_scene/object_set/scene_object_set.h"

#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/object_set/object_set_constants.h"
#include "game/scene/battle_scene/sub_module_files.h"
#include "game/scene/battle_scene/sub_module_task.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

REX_GLOBAL(SceneObjectSet, gSceneObjectSet);

// Forgets the words without releasing anything, so files still held must be released first.
void SceneObjectSetReset() {
  for (auto& word : gSceneObjectSet->handles) word = 0u;
  for (auto& word : gSceneObjectSet->data) word = 0u;
}

void SceneObjectSetLoad() {
  *gSceneObjectSet = SceneObjectSet{};
  // Publishes the set's address to the rest of the scene; SceneObjectSetRelease takes it back by
  // writing 0.
  gBattleSceneWork->object_set = gSceneObjectSet.address();
  for (int32_t k = 0; k < 2; ++k) {
    if (kSceneObjectSetFileIds[k] != kSceneNoFile)
      SceneFileRequest(kSceneObjectSetFileIds[k], gSceneObjectSet->handles[k]);
  }
}

void SceneObjectSetBind() {
  SceneObjectSet& set = *gSceneObjectSet;
  set.data[kObjectSetTextureFile] = SceneFileTake(set.handles[kObjectSetTextureFile]);
  if (set.data[kObjectSetTextureFile] != 0u) RunOnce(set.data[kObjectSetTextureFile]);
  const uint32_t shapes = SceneFileTake(set.handles[kObjectSetShapeFile]);
  if (shapes == 0) return;
  ShapeDataRelocate(shapes);
  // Relocation reports no result here, so its success is read from whether the block is now known.
  // On refusal the data word stays 0, which makes the drawing skip the shapes.
  if (!PreparedBlockKnown(shapes)) {
    rex::log::Get("scene").error("the battle scene's object set has no shapes: its shape file was refused");
    SceneFileRelease(set.handles[kObjectSetShapeFile]);
    return;
  }
  set.data[kObjectSetShapeFile] = shapes;
}

void SceneObjectSetStart() {
  gSceneObjectSet->mode = -1;
  gSceneObjectSet->frame = 0;
  BattleSceneSubTaskCreate(rex::GuestAddressOfFunction<&SceneObjectSetDrawTask>(), kSceneObjectSetPriority,
                           kBattleSceneClassObjectSet, kSceneObjectSetTaskName);
}

void SceneObjectSetKillTasks() { TaskKillGroup(kBattleSceneGroupBits, kBattleSceneClassObjectSet, kKillAllClassBits); }

void SceneObjectSetRelease() {
  SceneObjectSet& set = *gSceneObjectSet;
  for (int32_t k = 0; k < 2; ++k) {
    // A zero handle means there is no file to give back.
    if (set.handles[k] == 0u) continue;
    SceneFileRelease(set.handles[k]);
    set.data[k] = 0u;
  }
  gBattleSceneWork->object_set = 0u;
}

REX_FUNC(SceneObjectSetReset);
REX_FUNC(SceneObjectSetLoad);
REX_FUNC(SceneObjectSetBind);
REX_FUNC(SceneObjectSetStart);
REX_FUNC(SceneObjectSetKillTasks);
REX_FUNC(SceneObjectSetRelease);
