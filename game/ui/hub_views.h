// The menu hub screens' two projection descriptions.
#pragma once

#include "game/render/view/view_params.h"
#include "rex/memory/guest_globals.h"

REX_DECLARE_GLOBAL(ViewParams, gHubViewParamsA);
REX_DECLARE_GLOBAL(ViewParams, gHubViewParamsB);
