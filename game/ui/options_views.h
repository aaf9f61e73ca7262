// The options module's projection description, also used by the scene screens B.
#pragma once

#include "game/render/view/view_params.h"
#include "rex/memory/guest_globals.h"

REX_DECLARE_GLOBAL(ViewParams, gOptionsViewParams);
