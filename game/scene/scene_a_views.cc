/*
 * Provides the two shared projection descriptions that the header declares.
 */
#include "game/scene/scene_a_views.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(ViewParams, gSceneAViewParamsA);
REX_GLOBAL(ViewParams, gSceneAViewParamsB);
