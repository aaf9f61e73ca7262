#include "game/scene/battle_scene/steer/scene_steer.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(SceneSteer, gSceneSteer);
