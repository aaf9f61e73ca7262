// The battle effects' projection description, the template the effects copy.
#pragma once

#include "game/render/view/view_params.h"
#include "rex/memory/guest_globals.h"

REX_DECLARE_GLOBAL(ViewParams, gBattleFxViewParams);
