// The front-end screens B's projection description.
#pragma once

#include "game/render/view/view_params.h"
#include "rex/memory/guest_globals.h"

REX_DECLARE_GLOBAL(ViewParams, gFrontBViewParams);
