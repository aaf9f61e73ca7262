/*
 * Defines the guest table of function words that QVR1_SCENE_MODULE calls through.
 */
#include "game/scene/flow/scene_modules.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(SceneModuleTable, gSceneModules);
