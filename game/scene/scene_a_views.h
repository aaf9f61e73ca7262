// The projection descriptions of the scene screens A.
#pragma once

#include "game/render/view/view_params.h"
#include "rex/memory/guest_globals.h"

REX_DECLARE_GLOBAL(ViewParams, gSceneAViewParamsA);
REX_DECLARE_GLOBAL(ViewParams, gSceneAViewParamsB);
