// The event objects' projection description, the view description of the event camera [gEventViewDesc].
#pragma once

#include "game/render/view/view_params.h"
#include "rex/memory/guest_globals.h"

REX_DECLARE_GLOBAL(ViewParams, gEventViewParams);
